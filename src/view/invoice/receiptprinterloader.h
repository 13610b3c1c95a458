// Loads the receipt printing library on first use and keeps it loaded. It is
// looked for beside the executable, then in "../bin" and "../lib/tarvik"
// relative to it (tests and benchmarks run from sibling folders).
#pragma once
#include "receiptprinter.h"

namespace ReceiptPrinterLoader {
// The printer, or nullptr (with the reason in the log) when the library is
// missing or broken.
ReceiptPrinter *instance();
}

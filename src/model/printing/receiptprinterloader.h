// Loads the receipt printing library on first use and keeps it loaded. It is
// looked for beside the executable, then in "../bin" relative to it (tests and
// benchmarks run from sibling folders), then where the installation puts it
// (TARVIK_PRINT_DIR_FROM_BIN, e.g. "../lib/x86_64-linux-gnu/tarvik").
#pragma once
#include "receiptprinter.h"

namespace ReceiptPrinterLoader {
// The printer, or nullptr (with the reason in the log) when the library is
// missing or broken.
ReceiptPrinter *instance();
} // namespace ReceiptPrinterLoader

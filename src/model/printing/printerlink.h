// The wire to the receipt printer: asks its state and hands it one receipt.
// A network printer is reached over a raw TCP socket, a device file (serial
// port included) by writing to it, a CUPS queue through libcups as a raw job.
// Every step is bounded: connecting by the connect bound, a write and a
// status answer by the idle bound. Device files and CUPS are worked on the
// thread pool, so a slow printer never holds up the screen.
#pragma once
#include "networking/printeraddress.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <functional>

enum class PrinterState {
    Ready, // answered that it can print, or cannot be asked (a plain device file)
    PaperOut,
    CoverOpen,
    Offline,     // connected, but the printer says it is offline or does not answer
    Unreachable, // no connection, or the receipt could not be written
};

struct PrinterBounds
{
    int connectMs = 10000;
    int idleMs = 30000;
    // The answer to a status request: a printer that has not answered by
    // then counts as offline.
    int statusMs = 3000;
};

namespace PrinterLink {

// The state from the printer's status bytes (DLE EOT 1, 2 and 4, in this
// order); Ready when they are no status bytes.
[[nodiscard]] PrinterState decodeStatus(const QByteArray &answers);

// The status request: DLE EOT 1, DLE EOT 2, DLE EOT 4.
[[nodiscard]] QByteArray statusRequest();

// Makes the bytes to print. Called once by deliver, while a network
// printer is being reached and asked, so that building a receipt and the
// round trip to the printer overlap.
using Receipt = std::function<QByteArray()>;

// Asks the state first when 'askState' and the connection allows it, and
// sends the receipt only when the printer is ready; one connection for both.
// Answers the state: Ready when the receipt was handed over whole.
QCoro::Task<PrinterState> deliver(PrinterAddress address, Receipt receipt, bool askState, PrinterBounds bounds);

} // namespace PrinterLink

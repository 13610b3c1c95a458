// The wire to a printer in ESC/POS: asks its state and hands it one job.
// A network printer is reached over a raw TCP socket, a device file (serial
// port included) by writing to it, a CUPS queue through libcups as a raw job.
// Every step is bounded: connecting by the connect bound, a write and a
// status answer by the idle bound. Each step blocks the thread it runs on:
// the caller gives the printer's own (PrinterQueue), so a slow printer never
// holds up the screen or anything else that runs on a thread pool.
#pragma once
#include "networking/printeraddress.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <functional>

class QThreadPool;

enum class PrinterState {
    Ready, // answered that it can print, or cannot be asked (a plain device file)
    PaperOut,
    CoverOpen,
    Offline,      // connected, but the printer says it is offline or does not answer
    Unreachable,  // no connection, or the job could not be written
    UnknownQueue, // the print server has no queue of that name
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

// The drawer pulse a printer carries out at once, also out of paper, with
// its cover open or offline (DLE DC4 1): for a drawer that must open while
// the receipt cannot print.
[[nodiscard]] QByteArray drawerPulseNow(int pin);

// Makes the bytes to print. Called once by deliver, on the printer's own
// thread (never the screen's), once the status question has left, so that
// building a receipt (drawing one as an image) and the printer's answer
// overlap. A CUPS queue is asked first, and calls it only when it can print.
using Receipt = std::function<QByteArray()>;

struct Job
{
    Receipt receipt;   // printed only when the printer is ready; none: a drawer alone
    int drawerPin = 0; // 2 or 5: the drawer opens with the job, whatever the paper
};

struct Options
{
    bool askState = true; // off: the printer is written to without asking (a one-way server)
    PrinterBounds bounds;
};

// Reaches the printer and, unless told not to, asks its state, on one
// connection. Ready: the drawer pulse (ESC p) and the receipt are written.
// Any other state: only the drawer pulse, in its immediate form, when the
// printer can be reached (never into a stopped CUPS queue, where it would
// wait and open the drawer later). Answers the state: Ready when the
// receipt was handed over whole. Everything runs on 'thread', the
// printer's own, with bounded blocking calls.
QCoro::Task<PrinterState> deliver(PrinterAddress address, Job job, Options options, QThreadPool &thread);

} // namespace PrinterLink

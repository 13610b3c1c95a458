// One printer's jobs, one after another: a receipt, a reprint, a kitchen
// ticket and a drawer pulse for the same printer never interleave on its
// wire, and what blocks (a device file, a CUPS server) runs on the printer's
// own thread. A printer that stopped reading holds only its own queue: the
// thread pool that hashes passwords and decodes the catalogue never waits
// for it.
#pragma once
#include "printerlink.h"
#include "model/asynclock.h"

#include <QThreadPool>

class PrinterQueue
{
public:
    // The queue of the printer 'address' names; one per printer, however
    // many settings name it.
    static PrinterQueue &of(const PrinterAddress &address);

    // Waits for the jobs before it, then delivers 'job'.
    QCoro::Task<PrinterState> deliver(PrinterLink::Job job, PrinterLink::Options options);

    [[nodiscard]] const PrinterAddress &address() const { return m_address; }

private:
    explicit PrinterQueue(PrinterAddress address);

    PrinterAddress m_address;
    QThreadPool m_thread;
    AsyncLock m_turn;
};

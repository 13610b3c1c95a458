#include "printerqueue.h"

#include <QHash>

PrinterQueue::PrinterQueue(PrinterAddress address)
    : m_address(std::move(address))
{
    m_thread.setMaxThreadCount(1);
    m_thread.setObjectName(QStringLiteral("printer ") + m_address.identity());
}

PrinterQueue &PrinterQueue::of(const PrinterAddress &address)
{
    // Kept for the life of the process: a printer's thread may still be
    // bounded inside a write when the client quits.
    static auto *queues = new QHash<QString, PrinterQueue *>;
    PrinterQueue *&queue = (*queues)[address.identity()];
    if (!queue)
        queue = new PrinterQueue(address);
    // The same printer, spelt anew (a serial line's flow control changed).
    queue->m_address = address;
    return *queue;
}

QCoro::Task<PrinterState> PrinterQueue::deliver(PrinterLink::Job job, PrinterLink::Options options)
{
    const AsyncLock::Guard turn = co_await m_turn.lock();
    co_return co_await PrinterLink::deliver(m_address, std::move(job), options, m_thread);
}

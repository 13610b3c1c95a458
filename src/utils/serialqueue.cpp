#include "serialqueue.h"

#include <QCoreApplication>

namespace {

// Resumes a waiting job on the next turn of the event loop, so a long row of
// jobs that end without waiting never nests on the stack.
void resumeLater(std::coroutine_handle<> handle)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace

SerialQueue::SerialQueue(QObject *parent)
    : QObject(parent)
{
}

SerialQueue::~SerialQueue()
{
    *m_alive = false;
    for (std::coroutine_handle<> handle : m_waiting)
        resumeLater(handle);
}

QCoro::Task<> SerialQueue::run(Job job)
{
    const std::shared_ptr<bool> alive = m_alive;
    if (m_busy) {
        // The turn is handed over with m_busy still set.
        co_await Turn{this};
        if (!*alive)
            co_return;
    } else {
        m_busy = true;
    }
    std::exception_ptr error;
    try {
        co_await job();
    } catch (...) {
        error = std::current_exception();
    }
    if (*alive)
        release();
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> SerialQueue::settled()
{
    const Job nothing = []() -> QCoro::Task<> { co_return; };
    co_await run(nothing);
}

void SerialQueue::release()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    resumeLater(next);
}

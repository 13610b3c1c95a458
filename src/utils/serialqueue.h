// Runs asynchronous jobs strictly one after another, in the order they were
// queued: a job starts only when every job queued before it has ended. The
// cart operations go through one, so two quick taps on a tile always add two
// units. Nothing here blocks the thread.
#pragma once
#include <QCoro/QCoroTask>
#include <QObject>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

class SerialQueue : public QObject
{
    Q_OBJECT

public:
    using Job = std::function<QCoro::Task<>()>;

    explicit SerialQueue(QObject *parent = nullptr);
    ~SerialQueue() override;

    // Runs 'job' in its turn and completes when it has ended, with its error
    // if it failed. A job still waiting for its turn when the queue is
    // destroyed never runs; its task completes without error.
    QCoro::Task<> run(Job job);
    // Completes when every job queued so far has ended.
    QCoro::Task<> settled();

    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    struct Turn
    {
        SerialQueue *queue;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { queue->m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };

    void release();

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

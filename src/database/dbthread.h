// The database thread: owns the SqlConnection and runs jobs on it one after
// another, in the order they were posted. DbCall<T> is the awaitable that
// posts a job and resumes the awaiting coroutine on its own thread with the
// job's result or exception.
//
// Name the job before awaiting it:
//     const auto job = [row](SqlConnection &c) { ... };
//     co_await DbCall<T>(job);
// GCC 12 destroys the captures of a lambda temporary written inside a
// co_await expression twice (heap corruption as soon as a capture owns memory).
#pragma once
#include "sqlconnection.h"

#include <QObject>
#include <QThread>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class DbThread
{
public:
    using Job = std::function<void(SqlConnection &)>;

    static DbThread &instance();
    void post(Job job);
    // Runs a job and waits for it (tests and shutdown only).
    void runBlocking(Job job);
    ~DbThread();

private:
    DbThread();
    std::unique_ptr<QThread> m_thread;
    QObject *m_worker = nullptr;
    SqlConnection m_connection;
};

// A QObject living in the calling thread, to resume coroutines there.
QObject *threadContext();

template<typename T>
class DbCall
{
public:
    explicit DbCall(std::function<T(SqlConnection &)> job)
        : m_job(std::move(job))
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QObject *context = threadContext();
        DbThread::instance().post([this, handle, context](SqlConnection &connection) {
            try {
                if constexpr (std::is_void_v<T>)
                    m_job(connection);
                else
                    m_result.emplace(m_job(connection));
            } catch (...) {
                m_error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                context, [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    T await_resume()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_result);
    }

private:
    std::function<T(SqlConnection &)> m_job;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> m_result{};
    std::exception_ptr m_error;
};

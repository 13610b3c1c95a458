// Work that must not hold up the user-interface thread (decoding a large
// answer, hashing a password): OffThread::run(job) runs the job on the global
// thread pool and resumes the awaiting coroutine on its own thread with the
// job's result or its exception. OffThread::runOn(pool, job) runs it on a
// pool of the caller's (a printer's own thread, which may wait long).
#pragma once
#include "database/dbthread.h"

#include <QThreadPool>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace OffThread {

template<typename T>
class Call
{
public:
    explicit Call(std::function<T()> job, QThreadPool *pool = QThreadPool::globalInstance())
        : m_job(std::move(job))
        , m_pool(pool)
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QObject *context = threadContext();
        m_pool->start([this, handle, context] {
            try {
                if constexpr (std::is_void_v<T>)
                    m_job();
                else
                    m_result.emplace(m_job());
            } catch (...) {
                m_error = std::current_exception();
            }
            // The job's captures (the answer body, say) go with the job, here.
            m_job = nullptr;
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
    std::function<T()> m_job;
    QThreadPool *m_pool;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> m_result{};
    std::exception_ptr m_error;
};

// const auto job = [..] { return work(); };   (named first: see ARCHITECTURE.md)
// co_await OffThread::run(job);
template<typename F>
auto run(F &&job)
{
    using T = std::invoke_result_t<F>;
    return Call<T>(std::function<T()>(std::forward<F>(job)));
}

template<typename F>
auto runOn(QThreadPool &pool, F &&job)
{
    using T = std::invoke_result_t<F>;
    return Call<T>(std::function<T()>(std::forward<F>(job)), &pool);
}

} // namespace OffThread

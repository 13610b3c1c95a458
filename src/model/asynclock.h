// A lock for coroutines on one thread: lock() completes at once when the
// lock is free, otherwise when every earlier holder has released it (first
// come, first served). The guard releases it when it goes out of scope,
// also when the holder ends with an error.
#pragma once
#include <QTimer>
#include <coroutine>
#include <deque>
#include <utility>

class AsyncLock
{
public:
    class Guard
    {
    public:
        explicit Guard(AsyncLock *lock)
            : m_lock(lock)
        {
        }
        Guard(Guard &&other) noexcept
            : m_lock(std::exchange(other.m_lock, nullptr))
        {
        }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        Guard &operator=(Guard &&) = delete;
        ~Guard()
        {
            if (m_lock)
                m_lock->release();
        }

    private:
        AsyncLock *m_lock;
    };

    struct Awaiter
    {
        AsyncLock *lock;
        bool await_ready() const noexcept
        {
            if (lock->m_locked)
                return false;
            lock->m_locked = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle) { lock->m_waiters.push_back(handle); }
        Guard await_resume() const noexcept { return Guard(lock); }
    };

    [[nodiscard]] Awaiter lock() { return Awaiter{this}; }
    [[nodiscard]] bool isLocked() const { return m_locked; }

private:
    void release()
    {
        if (m_waiters.empty()) {
            m_locked = false;
            return;
        }
        // The lock passes straight to the next waiter, resumed on the next
        // turn of the event loop (not inside the releasing coroutine).
        const std::coroutine_handle<> next = m_waiters.front();
        m_waiters.pop_front();
        QTimer::singleShot(0, [next] { next.resume(); });
    }

    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

// Chunks passed from a decoding thread to the database thread, so that a big
// answer is stored while it is read. At most kQueued chunks wait at a time:
// a big answer never holds all its rows in memory at once, the decoder waits
// for the database to catch up. Once the database side is done (stored, or
// failed) it abandons the feed, and a waiting decoder stops.
#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

template<typename Chunk>
class ChunkFeed
{
public:
    static constexpr size_t kQueued = 4;

    // False once the feed is abandoned: the decoder stops.
    bool push(Chunk chunk)
    {
        {
            std::unique_lock lock(m_mutex);
            m_space.wait(lock, [this] { return m_chunks.size() < kQueued || m_abandoned; });
            if (m_abandoned)
                return false;
            m_chunks.push_back(std::move(chunk));
        }
        m_ready.notify_one();
        return true;
    }
    // The end of the chunks: all decoded, or 'error'.
    void close(std::exception_ptr error = nullptr)
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
            m_error = error;
        }
        m_ready.notify_one();
    }
    // The next chunk; nothing once the feed is closed and drained.
    std::optional<Chunk> next()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_chunks.empty() || m_closed; });
        if (m_chunks.empty())
            return std::nullopt;
        Chunk chunk = std::move(m_chunks.front());
        m_chunks.pop_front();
        lock.unlock();
        m_space.notify_one();
        return chunk;
    }
    // The database side takes no more chunks.
    void abandon()
    {
        {
            std::lock_guard lock(m_mutex);
            m_abandoned = true;
            m_chunks.clear();
        }
        m_space.notify_one();
    }
    std::exception_ptr error()
    {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_space;
    std::deque<Chunk> m_chunks;
    bool m_closed = false;
    bool m_abandoned = false;
    std::exception_ptr m_error;
};

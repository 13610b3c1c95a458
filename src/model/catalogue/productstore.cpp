#include "productstore.h"
#include "catalogue.h"
#include "productdecoder.h"
#include "database/dbthread.h"

#include <QScopeGuard>
#include <QThreadPool>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

const QString kTable = QStringLiteral("tbl_product");
constexpr qsizetype kChunk = 1000;

// Chunks of rows passed from the decoding thread to the database thread.
// At most kQueued chunks wait at a time, so a big answer never holds all its
// rows in memory at once: the decoder waits for the database to catch up.
// Once the database side is done (stored, or failed) the feed is abandoned
// and a waiting decoder stops.
class RowFeed
{
public:
    static constexpr size_t kQueued = 4;

    // False once the feed is abandoned: the decoder stops.
    bool push(QList<Row> chunk)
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
    // The end of the rows: all decoded, or 'error'.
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
    std::optional<QList<Row>> next()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_chunks.empty() || m_closed; });
        if (m_chunks.empty())
            return std::nullopt;
        QList<Row> chunk = std::move(m_chunks.front());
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
    std::deque<QList<Row>> m_chunks;
    bool m_closed = false;
    bool m_abandoned = false;
    std::exception_ptr m_error;
};

// Thrown by the decoder's sink when the database side stopped taking rows.
struct FeedAbandoned
{};

// Thrown inside the transaction to roll it back when decoding failed.
struct DecodingFailed
{};

} // namespace

namespace ProductStore {

QCoro::Task<> replaceAll(QByteArray body, QList<DatabaseHelper::TableRows> alongside)
{
    auto feed = std::make_shared<RowFeed>();
    const auto decode = [body, feed] {
        try {
            QList<Row> chunk;
            qsizetype index = 0;
            ProductDecoder::decode(body, [&](Products &&product) {
                chunk.append(Catalogue::productRow(product, index++));
                if (chunk.size() == kChunk && !feed->push(std::exchange(chunk, {})))
                    throw FeedAbandoned{};
            });
            if (!chunk.isEmpty())
                feed->push(std::move(chunk));
            feed->close();
        } catch (const FeedAbandoned &) {
            feed->close();
        } catch (...) {
            feed->close(std::current_exception());
        }
    };
    QThreadPool::globalInstance()->start(decode);

    const auto store = [feed, alongside](SqlConnection &c) {
        const auto abandon = qScopeGuard([&] { feed->abandon(); });
        c.transaction([&] {
            c.dropProductIndexes();
            c.exec(QStringLiteral("DELETE FROM ") + kTable);
            while (std::optional<QList<Row>> chunk = feed->next())
                c.insertMany(kTable, *chunk);
            if (feed->error())
                throw DecodingFailed{};
            c.createProductIndexes();
            DatabaseHelper::replaceIn(c, alongside);
        });
    };
    try {
        co_await DbCall<void>(store);
    } catch (const DecodingFailed &) {
    }
    if (std::exception_ptr error = feed->error())
        std::rethrow_exception(error);
}

} // namespace ProductStore

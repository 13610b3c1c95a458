#include "completedordersstore.h"
#include "database/databasehelper.h"
#include "database/dbthread.h"
#include "model/chunkfeed.h"
#include "model/offthread.h"

#include <QScopeGuard>

namespace {

using CompletedOrders::Download;

// The rows of a few hundred orders.
struct Chunk
{
    RowBatch orders{CompletedOrders::kOrderColumnCount};
    RowBatch lines{CompletedOrders::kLineColumnCount};
};
using CacheFeed = ChunkFeed<Chunk>;
constexpr qsizetype kChunkRows = 2000;

// The answer is no JSON list: the cache is kept.
struct NotAList
{};
// Thrown inside the transaction to roll it back.
struct DecodingFailed
{};

// The rows decoded so far, taken out of the download.
Chunk takeRows(Download &download)
{
    Chunk chunk;
    std::swap(chunk.orders, download.orderRows);
    std::swap(chunk.lines, download.lineRows);
    return chunk;
}

// Decodes the answer, handing its rows on as they come; once the database
// side takes no more, the orders are decoded on without them.
Download decodeInto(const QByteArray &body, CacheFeed &feed)
{
    bool feeding = true;
    Download download = CompletedOrders::decode(body, [&](Download &sofar) {
        if (sofar.lineRows.rows() + sofar.orderRows.rows() < kChunkRows)
            return;
        Chunk chunk = takeRows(sofar);
        feeding = feeding && feed.push(std::move(chunk));
    });
    if (download.isArray && feeding)
        feed.push(takeRows(download));
    feed.close(download.isArray ? nullptr : std::make_exception_ptr(NotAList{}));
    return download;
}

QCoro::Task<> storeRows(std::shared_ptr<CacheFeed> feed)
{
    const auto store = [feed](SqlConnection &c) {
        const auto abandon = qScopeGuard([&] { feed->abandon(); });
        const QStringList orderColumns = CompletedOrders::orderColumnNames();
        const QStringList lineColumns = CompletedOrders::lineColumnNames();
        c.transaction([&] {
            c.exec(DatabaseHelper::createTableStatement(CompletedOrders::kOrderTable, CompletedOrders::orderColumns()));
            c.exec(DatabaseHelper::createTableStatement(CompletedOrders::kLineTable, CompletedOrders::lineColumns()));
            c.exec(QStringLiteral("DELETE FROM ") + CompletedOrders::kLineTable);
            c.exec(QStringLiteral("DELETE FROM ") + CompletedOrders::kOrderTable);
            while (std::optional<Chunk> chunk = feed->next()) {
                c.insertMany(CompletedOrders::kLineTable, lineColumns, chunk->lines);
                c.insertMany(CompletedOrders::kOrderTable, orderColumns, chunk->orders);
            }
            if (feed->error())
                throw DecodingFailed{};
        });
    };
    co_await DbCall<void>(store);
}

} // namespace

namespace CompletedOrdersStore {

QCoro::Task<Replaced> replace(QByteArray body)
{
    auto feed = std::make_shared<CacheFeed>();
    // The database thread starts taking rows while they are decoded.
    auto stored = storeRows(feed);
    const auto decode = [body, feed] {
        try {
            return decodeInto(body, *feed);
        } catch (...) {
            feed->close(std::current_exception());
            throw;
        }
    };
    Replaced result;
    std::exception_ptr decodeFailure;
    try {
        result.download = co_await OffThread::run(decode);
    } catch (...) {
        decodeFailure = std::current_exception();
    }
    try {
        co_await std::move(stored);
    } catch (const DecodingFailed &) {
    } catch (...) {
        result.storeFailure = std::current_exception();
    }
    if (decodeFailure)
        std::rethrow_exception(decodeFailure);
    co_return result;
}

} // namespace CompletedOrdersStore

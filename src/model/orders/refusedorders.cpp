#include "refusedorders.h"
#include "model/asynclock.h"
#include "database/dbthread.h"
#include "database/tilljournal.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "orderqueue.h"
#include "orderstore.h"
#include "utils/clock.h"
#include "utils/log.h"

namespace {

const QString kCreate = QStringLiteral("CREATE TABLE IF NOT EXISTS tbl_refusal (refusal_key TEXT PRIMARY KEY NOT NULL, "
                                       "refusal_status INTEGER NOT NULL, refusal_body BLOB NOT NULL, "
                                       "refusal_time TEXT NOT NULL)");

bool tableExists(SqlConnection &c, const QString &table)
{
    auto found = c.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    return found.next();
}

bool queueExists(SqlConnection &c)
{
    return tableExists(c, OrderQueue::kTable);
}

// Reads never create the table: a pass must not wait for the write lock.
bool refusalsExist(SqlConnection &c)
{
    return tableExists(c, QStringLiteral("tbl_refusal"));
}

} // namespace

RefusedOrders *RefusedOrders::instance()
{
    static RefusedOrders *refused = new RefusedOrders;
    return refused;
}

bool RefusedOrders::setsAside(int status)
{
    switch (status) {
    case 401: // the token: a login mends it
    case 403: // the till's rights, not the order
    case 408: // the backend timed out reading it
    case 429: // too many requests: later
        return false;
    default:
        return status >= 400 && status <= 499;
    }
}

QCoro::Task<> RefusedOrders::record(QString key, int status, QByteArray body)
{
    const QString when = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QByteArray kept = body.left(kBodyLimit);
    const auto job = [key, status, kept, when](SqlConnection &c) {
        c.transaction([&] {
            c.exec(kCreate);
            c.exec(QStringLiteral("INSERT OR REPLACE INTO tbl_refusal (refusal_key, refusal_status, refusal_body, "
                                  "refusal_time) VALUES (?, ?, ?, ?)"),
                   {key, status, kept, when});
            TillJournal::setState(c, key, {TillJournal::State::queued}, TillJournal::State::setAside);
        });
    };
    co_await DbCall<void>(job);
    qCInfo(lcTarvik).noquote() << "queued order" << key << "set aside: refused with status" << status;
    emit instance()->changed();
}

QCoro::Task<QSet<QString>> RefusedOrders::keys()
{
    const auto job = [](SqlConnection &c) {
        QSet<QString> found;
        if (!refusalsExist(c))
            return found;
        auto rows = c.exec(QStringLiteral("SELECT refusal_key FROM tbl_refusal"));
        while (rows.next())
            found.insert(rows.value(0).toString());
        return found;
    };
    co_return co_await DbCall<QSet<QString>>(job);
}

QCoro::Task<int> RefusedOrders::count()
{
    const auto job = [](SqlConnection &c) {
        if (!refusalsExist(c) || !queueExists(c))
            return 0;
        auto rows = c.exec(QStringLiteral("SELECT COUNT(*) FROM tbl_refusal WHERE refusal_key IN (SELECT key FROM %1)")
                               .arg(OrderQueue::kTable));
        return rows.next() ? rows.value(0).toInt() : 0;
    };
    co_return co_await DbCall<int>(job);
}

QCoro::Task<QList<RefusedOrder>> RefusedOrders::list()
{
    const auto job = [](SqlConnection &c) {
        QList<RefusedOrder> orders;
        if (!refusalsExist(c) || !queueExists(c))
            return orders;
        auto rows = c.exec(QStringLiteral("SELECT d.key, r.refusal_status, r.refusal_body, r.refusal_time "
                                          "FROM %1 d JOIN tbl_refusal r ON r.refusal_key = d.key "
                                          "ORDER BY d.%1_id")
                               .arg(OrderQueue::kTable));
        while (rows.next())
            orders.append(RefusedOrder{rows.value(0).toString(),
                                       rows.value(1).toInt(),
                                       rows.value(2).toByteArray(),
                                       rows.value(3).toString(),
                                       {}});
        return orders;
    };
    QList<RefusedOrder> orders = co_await DbCall<QList<RefusedOrder>>(job);
    QStringList keys;
    for (const RefusedOrder &order : orders)
        keys.append(order.key);
    const QHash<QString, QByteArray> documents = co_await OrderStore::instance().getMany(keys);
    for (RefusedOrder &order : orders)
        order.document = documents.value(order.key);
    co_return orders;
}

QCoro::Task<> RefusedOrders::retry(QString key)
{
    const AsyncLock::Guard guard = co_await OrderQueue::lock().lock();
    const auto job = [key](SqlConnection &c) {
        c.transaction([&] {
            c.exec(kCreate);
            c.exec(QStringLiteral("DELETE FROM tbl_refusal WHERE refusal_key = ?"), {key});
            TillJournal::setState(c, key, {TillJournal::State::setAside}, TillJournal::State::queued);
        });
    };
    co_await DbCall<void>(job);
    qCInfo(lcTarvik).noquote() << "refused order" << key << "queued again";
    emit instance()->changed();
}

QCoro::Task<> RefusedOrders::remove(QString key)
{
    const AsyncLock::Guard guard = co_await OrderQueue::lock().lock();
    // The queue row first, then the document: a crash between the two
    // leaves a document without a row, which the next pass drops. The
    // journal keeps the order, marked removed by whom and when.
    const QString by = co_await OfflineData::getOfflineData(PrefKey::username);
    const QDateTime at = Clock::now();
    const auto job = [key, by, at](SqlConnection &c) {
        c.transaction([&] {
            c.exec(kCreate);
            if (queueExists(c))
                c.exec(QStringLiteral("DELETE FROM %1 WHERE key = ?").arg(OrderQueue::kTable), {key});
            c.exec(QStringLiteral("DELETE FROM tbl_refusal WHERE refusal_key = ?"), {key});
            TillJournal::setState(c, key, {TillJournal::State::queued, TillJournal::State::setAside},
                                  TillJournal::State::removed, by, at);
        });
    };
    co_await DbCall<void>(job);
    const QStringList keys(key);
    co_await OrderStore::instance().remove(keys);
    qCInfo(lcTarvik).noquote() << "refused order" << key << "removed";
    emit instance()->changed();
}

QCoro::Task<> RefusedOrders::forgetAll()
{
    const auto job = [](SqlConnection &c) {
        c.exec(kCreate);
        return c.exec(QStringLiteral("DELETE FROM tbl_refusal")).numRowsAffected();
    };
    const int forgotten = co_await DbCall<int>(job);
    if (forgotten > 0)
        emit instance()->changed();
}

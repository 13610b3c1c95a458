#include "utils/notices.h"
#include "model/asynclock.h"
#include "database/databasehelper.h"
#include "database/modeltodb.h"
#include "database/dbthread.h"
#include "database/queuerowdeleter.h"
#include "database/tilljournal.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "orderdocument.h"
#include "ordermodel.h"
#include "orderqueue.h"
#include "orderstore.h"
#include "ordertarget.h"
#include "model/outlet/posmodel.h"
#include "refusedorders.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "model/workprogress.h"

#include <QElapsedTimer>
#include <QCoreApplication>

// Synchronisation passes and "remove all" run one at a time, in the order
// they were asked for: a pass started while another runs waits for it to end
// and then makes its own pass, so no queued order is sent by two passes.
// A pass leaves out the orders set aside (RefusedOrders) and sets aside
// those the backend refuses for good. A 404 is an order's refusal only when
// it is answered with an order's answer (a JSON object) and the next order
// is not answered the same: a 404 of any other shape, or the same 404 twice
// in a row, says that the order address is missing (a wrong address, a
// proxy), and the pass ends with every order queued as it was.
//
// A pass deletes the queue row of an order right after the backend took it,
// before it sends the next one (committed at once, so an application crash
// resends at most the order in flight). It deletes on this thread through a
// connection of its own (QueueRowDeleter): a round trip to the database
// thread per order would cost more than the deletion. It drops the documents
// of the sent orders from the store in one write at the end of the pass,
// after the deletions are on the disk.

namespace OrderQueue {
AsyncLock &lock()
{
    static AsyncLock lock;
    return lock;
}

QSet<QString> &pendingKeys()
{
    static QSet<QString> keys;
    return keys;
}

PassTimes &lastPassTimes()
{
    static PassTimes times;
    return times;
}
} // namespace OrderQueue

namespace {

QString keyOf(const RowMap &row)
{
    return row.value(QStringLiteral("key")).toString();
}

qint64 idOf(const RowMap &row)
{
    return row.value(OrderQueue::kTable + QStringLiteral("_id")).toLongLong();
}

// Drops every document that has no queue row and belongs to no running
// placement. The keys of running placements are taken before and after the
// rows are read, so a placement that writes its row meanwhile is kept.
QCoro::Task<> compact()
{
    co_await OrderQueue::checkTable();
    QSet<QString> keep = OrderQueue::pendingKeys();
    const QList<RowMap> rows = co_await DatabaseHelper::instance().queryAllTableData(OrderQueue::kTable);
    for (const RowMap &row : rows)
        keep.insert(keyOf(row));
    keep += OrderQueue::pendingKeys();
    const int dropped = co_await OrderStore::instance().retainOnly(keep);
    if (dropped > 0)
        qCInfo(lcTarvik) << "order store compacted:" << dropped << "documents dropped";
}

// The queue rows, oldest first, without the orders set aside. The till's
// journal is made first if need be: the pass marks each sent order there.
QCoro::Task<QList<RowMap>> ordersToSend()
{
    const auto journal = [](SqlConnection &c) { TillJournal::ensureTables(c); };
    co_await DbCall<void>(journal);
    const QList<RowMap> rows = co_await DatabaseHelper::instance().queryAllTableData(OrderQueue::kTable);
    const QSet<QString> refused = co_await RefusedOrders::keys();
    if (refused.isEmpty())
        co_return rows;
    QList<RowMap> toSend;
    for (const RowMap &row : rows)
        if (!refused.contains(keyOf(row)))
            toSend.append(row);
    co_return toSend;
}

// An order the backend refused for good is not sent again. Should its
// refusal not be stored, it stays queued and goes with the next pass.
QCoro::Task<> setAside(QString key, HttpResponse response)
{
    try {
        co_await RefusedOrders::record(key, response.status, response.body);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "queued order" << key << "refused with status" << response.status
                                      << "stays queued: its refusal could not be stored:"
                                      << describeError(std::current_exception());
    }
}

// The documents go only once the deletions of their rows are on the disk:
// a power cut could bring back a row whose document is gone, never to be
// sent again. Otherwise a later pass compacts.
QCoro::Task<> compactOnceSynced(bool synced)
{
    if (synced) {
        co_await compact();
    } else {
        qCWarning(lcTarvik).noquote()
            << "the queue's deletions are not all on the disk yet (the checkpoint did not finish): "
               "its documents are kept until a later pass";
    }
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

QCoro::Task<> syncPass(bool tellOffline)
{
    const AsyncLock::Guard guard = co_await OrderQueue::lock().lock();
    OrderQueue::PassTimes times;
    QElapsedTimer phase;
    phase.start();
    DatabaseHelper &db = DatabaseHelper::instance();
    const QList<RowMap> rows = co_await ordersToSend();
    WorkProgress::Run progress(WorkProgress::orderSending(), int(rows.size()));
    const bool connected = co_await Networking::checkConnectivity();
    if (!connected) {
        if (tellOffline)
            Notices::post(QCoreApplication::translate("OrderModel", "Please Check Your Internet Connectivity"));
        co_return;
    }
    const bool sessionClosed = co_await Posmodel::getPosdata();
    if (sessionClosed)
        co_return;
    const OrderTarget target = co_await OrderTarget::current();

    QStringList keys;
    for (const RowMap &row : rows)
        keys.append(keyOf(row));
    const QHash<QString, QByteArray> documents = co_await OrderStore::instance().getMany(keys);

    times.setUpMs = msSince(phase);
    HttpClient client;
    int sent = 0;
    std::exception_ptr failure;
    // A 404 that could be an order's own answer is held until the next
    // order is answered: the same 404 again speaks of the order address.
    std::optional<std::pair<QString, HttpResponse>> held404;
    bool routeMissing = false;
    try {
        QueueRowDeleter deleter;
        for (const RowMap &row : rows) {
            const auto document = documents.constFind(keyOf(row));
            if (document == documents.constEnd()) {
                qCWarning(lcTarvik).noquote()
                    << QStringLiteral(
                           "queued order %1 (queue row %2) has no stored document: not sent, it stays in the queue")
                           .arg(keyOf(row))
                           .arg(idOf(row));
                continue;
            }
            if (!HttpClient::isHeaderValue(keyOf(row).toUtf8())) {
                qCWarning(lcTarvik).noquote()
                    << QStringLiteral("queue row %1 has a key that cannot be sent: not sent, it stays in the queue")
                           .arg(idOf(row));
                continue;
            }
            phase.start();
            const HttpResponse response =
                co_await client.postJson(target.address, *document, target.headersFor(keyOf(row)));
            times.postsMs += msSince(phase);
            if (response.status == 404) {
                if (OrderDocument::routeMissing(response.status, response.body)
                    || (held404 && held404->second.body == response.body)) {
                    routeMissing = true;
                    break;
                }
                if (held404)
                    co_await setAside(held404->first, held404->second);
                held404.emplace(keyOf(row), response);
                continue;
            }
            if (held404) {
                co_await setAside(held404->first, held404->second);
                held404.reset();
            }
            if (OrderDocument::accepted(response.status)) {
                phase.start();
                if (!deleter.tryRemove(idOf(row), keyOf(row)))
                    co_await db.deleteTableDataUnsynced(idOf(row), keyOf(row));
                times.deletionsMs += msSince(phase);
                ++sent;
                progress.setDone(sent);
            } else if (RefusedOrders::setsAside(response.status)) {
                const QString key = keyOf(row);
                co_await setAside(key, response);
            } else {
                qCInfo(lcTarvik).noquote() << "queued order" << keyOf(row) << "refused with status" << response.status;
            }
        }
        if (held404 && !routeMissing)
            co_await setAside(held404->first, held404->second);
    } catch (...) {
        failure = std::current_exception();
    }
    if (routeMissing) {
        qCWarning(lcTarvik) << "the backend answers 404 for the order address itself: the pass ends, the queue stays";
        Notices::post(QCoreApplication::translate("OrderModel", "The backend's order address was not found"));
    }
    phase.start();
    try {
        bool synced = true;
        if (sent > 0)
            synced = co_await db.syncToDisk();
        co_await compactOnceSynced(synced);
    } catch (...) {
        if (!failure)
            throw;
        qCWarning(lcTarvik).noquote() << "order store compaction failed:" << describeError(std::current_exception());
    }
    times.endMs = msSince(phase);
    OrderQueue::lastPassTimes() = times;
    qCInfo(lcTarvik).noquote() << QStringLiteral("queue pass: %1 of %2 orders sent (set-up %3 ms, posts %4 ms, "
                                                 "deletions %5 ms, end %6 ms)")
                                      .arg(sent)
                                      .arg(rows.size())
                                      .arg(times.setUpMs, 0, 'f', 1)
                                      .arg(times.postsMs, 0, 'f', 1)
                                      .arg(times.deletionsMs, 0, 'f', 1)
                                      .arg(times.endMs, 0, 'f', 1);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

QCoro::Task<> OrderModel::createDataList()
{
    co_await OrderQueue::ensureTable();
}

QCoro::Task<> OrderModel::addData(Json document, QString key)
{
    const QByteArray text = JsonUtil::dump(document);
    co_await OrderStore::instance().put(key, text);
}

QCoro::Task<std::optional<Json>> OrderModel::getData(QString key)
{
    const std::optional<QByteArray> text = co_await OrderStore::instance().get(key);
    if (!text)
        co_return std::nullopt;
    co_return JsonUtil::parse(*text);
}

QCoro::Task<> OrderModel::removeData(QString key)
{
    const QStringList keys(key);
    co_await OrderStore::instance().remove(keys);
}

QCoro::Task<> OrderModel::fetchData()
{
    co_await syncPass(true);
}

QCoro::Task<> OrderModel::fetchDataBG()
{
    co_await syncPass(false);
}

QCoro::Task<> OrderModel::removeAllOrder()
{
    const AsyncLock::Guard guard = co_await OrderQueue::lock().lock();
    DatabaseHelper &db = DatabaseHelper::instance();
    const QList<RowMap> rows = co_await db.queryAllTableData(OrderQueue::kTable);
    // The rows go, and their orders are marked removed in the till's journal
    // (by whom, when), in one commit.
    const QString by = co_await OfflineData::getOfflineData(PrefKey::username);
    const QDateTime at = Clock::now();
    const auto removal = [rows, by, at](SqlConnection &c) {
        c.transaction([&] {
            for (const RowMap &row : rows) {
                c.remove(OrderQueue::kTable, QStringLiteral("tbl_datalist_id = ?"), {idOf(row)});
                TillJournal::setState(c, keyOf(row), {TillJournal::State::queued, TillJournal::State::setAside},
                                      TillJournal::State::removed, by, at);
            }
        });
    };
    if (!rows.isEmpty())
        co_await DbCall<void>(removal);
    bool synced = true;
    if (!rows.isEmpty())
        synced = co_await db.syncToDisk();
    co_await RefusedOrders::forgetAll();
    co_await compactOnceSynced(synced);
}

// Completed orders: downloaded online and kept in the local cache
// (tbl_order, tbl_orderproduct) for offline use.
//
// A download replaces the cache as a whole, in one transaction, and only once
// the answer has arrived and decoded; a failed or malformed answer leaves the
// cache as it was. Only one download runs at a time: a caller that asks while
// one is running gets that download's answer.
#include "completedorders.h"
#include "completedordersstore.h"
#include "ordermodel.h"
#include "model/offthread.h"
#include "model/workprogress.h"
#include "database/databasehelper.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"
#include "utils/errors.h"
#include "utils/log.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QHash>
#include <QPromise>

namespace {

// The cached orders with their lines. All lines come in one query, grouped
// here by the order they belong to (order_id holds the order's id as text),
// each group in key order: the same as asking for the lines of each order in
// turn, in one query instead of thousands.
QList<Order> assembleFromCache(const QList<RowMap> &orderRows, const QList<RowMap> &lineRows)
{
    QHash<QString, QList<const RowMap *>> linesByOrder;
    for (const RowMap &row : lineRows) {
        const QVariant orderId = row.value(QStringLiteral("order_id"));
        if (!orderId.isNull())
            linesByOrder[orderId.toString()].append(&row);
    }
    QList<Order> orders;
    orders.reserve(orderRows.size());
    for (const RowMap &row : orderRows) {
        QList<OrderProduct> lines;
        const QVariant id = row.value(QStringLiteral("id"));
        if (!id.isNull())
            for (const RowMap *line : linesByOrder.value(CompletedOrders::cachedText(id)))
                lines.append(CompletedOrders::lineFromCache(*line));
        orders.append(CompletedOrders::orderFromCache(row, std::move(lines)));
    }
    return orders;
}

// Downloads the completed orders and recaches them. Never throws: every
// failure is logged and the orders decoded so far are answered.
QCoro::Task<QList<Order>> downloadAndCache()
{
    QList<Order> orders;
    try {
        const QString token = co_await OfflineData::getOfflineData(PrefKey::token);
        const QString outlet = co_await OfflineData::getOfflineData(PrefKey::outlet);
        const QString url = co_await OfflineData::getOfflineData(PrefKey::url);

        HttpClient client;
        const QUrl address = Url::route(url, QStringLiteral("orderlist"), outlet);
        const HttpHeaders headers = HttpClient::authorization(token);
        const HttpResponse response = co_await client.getLarge(address, headers);
        if (response.status != 200) {
            qCInfo(lcTarvik) << "getOrderData: status" << response.status << "- cache kept";
            co_return orders;
        }

        // Decoded on the thread pool, and cached by the database thread
        // while it is decoded: 5,000 orders take tens of milliseconds.
        const CompletedOrdersStore::Replaced replaced = co_await CompletedOrdersStore::replace(response.body);
        const CompletedOrders::Download &download = replaced.download;
        if (!download.isArray) {
            qCWarning(lcTarvik) << "getOrderData: the answer is not a list of orders - cache kept";
            co_return orders;
        }
        orders = download.orders;
        if (!download.error.isEmpty())
            qCWarning(lcTarvik).noquote() << "getOrderData: stopped at" << download.error;
        if (download.refusedOrderRows > 0)
            qCWarning(lcTarvik) << "getOrderData:" << download.refusedOrderRows
                                << "orders not cached (a required value is missing)";
        if (replaced.storeFailure)
            std::rethrow_exception(replaced.storeFailure);
        qCInfo(lcTarvik) << "getOrderData:" << orders.size() << "orders downloaded and cached";
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "getOrderData failed:" << describeError(std::current_exception());
    }
    co_return orders;
}

// The download running now, if any.
std::optional<QFuture<QList<Order>>> &runningDownload()
{
    static std::optional<QFuture<QList<Order>>> running;
    return running;
}

QCoro::Task<QList<Order>> downloadOnce()
{
    if (runningDownload()) {
        const QFuture<QList<Order>> running = *runningDownload();
        co_return co_await running;
    }
    const WorkProgress::Run progress(WorkProgress::completedOrdersRefresh());
    QPromise<QList<Order>> promise;
    runningDownload() = promise.future();
    promise.start();
    const QList<Order> orders = co_await downloadAndCache();
    runningDownload().reset();
    promise.addResult(orders);
    promise.finish();
    co_return orders;
}

} // namespace

QCoro::Task<QList<Order>> OrderModel::getOrderData()
{
    const bool online = co_await Networking::checkConnectivity();
    QList<Order> orders;
    if (online)
        orders = co_await downloadOnce();
    else
        orders = co_await getOrder();
    co_return orders;
}

QCoro::Task<QList<Order>> OrderModel::getOrder()
{
    DatabaseHelper &db = DatabaseHelper::instance();
    const QList<RowMap> orderRows = co_await db.queryAllTableData(CompletedOrders::kOrderTable);
    const QList<RowMap> lineRows = co_await db.queryAllTableData(CompletedOrders::kLineTable);
    // Thousands of orders: assembled off the user-interface thread.
    const auto assemble = [orderRows, lineRows] { return assembleFromCache(orderRows, lineRows); };
    co_return co_await OffThread::run(assemble);
}

QCoro::Task<> OrderModel::createOrder()
{
    co_await DatabaseHelper::instance().createTable(CompletedOrders::kOrderTable, CompletedOrders::orderColumns());
}

QCoro::Task<> OrderModel::createOrderProduct()
{
    co_await DatabaseHelper::instance().createTable(CompletedOrders::kLineTable, CompletedOrders::lineColumns());
}

// Queue synchronisation: one pass sending 1,000 queued orders to a loopback
// server that answers 201, beside a floor of the same 1,000 POSTs sent one
// after another over one keep-alive connection (cpp-httplib client), each
// followed by a bare SQLite DELETE of one queue row in autocommit, with the
// client's journal mode (WAL) and synchronous level for these deletions
// (NORMAL). The server sends the same bytes to both clients: its answers
// carry a charset, so it never compresses them.
#include "benchutil.h"

#include "database/databasehelper.h"
#include "model/orders/ordermodel.h"
#include "model/orders/orderqueue.h"
#include "model/orders/orderstore.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "utils/json.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include "loopbackserver.h"
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kOrders = 1000;

// A queued order of about 1 KB: five lines, cash and card.
QByteArray orderBody(int n)
{
    Json document = Json::object();
    document["paytype"] = "Cash & card";
    document["subtotal"] = 125.5 + n;
    document["total"] = 131.775 + n;
    document["totalTax"] = 6.275;
    document["discount"] = 0.0;
    document["discountedAmount"] = 0.0;
    document["discountType"] = "DISCOUNT_BY_PERCENTAGE";
    document["cashAmount"] = 100.0;
    document["card_number"] = "4111111111111111";
    document["card_type"] = "Visa";
    document["cardAmount"] = 31.775 + n;
    Json lines = Json::array();
    for (int i = 1; i <= 5; ++i) {
        Json line = Json::object();
        line["category"] = std::to_string(i);
        line["gross_total"] = 25.1 * i;
        line["id"] = 1000 + i;
        line["item_code"] = "ITEM-" + std::to_string(i);
        line["net_amount"] = 25.1 * i;
        line["quantity"] = i;
        line["s_no"] = i;
        line["vat_amount"] = 5.0;
        lines.push_back(line);
    }
    document["invoice"] = Json{{"invoiceProducts", lines}};
    return JsonUtil::dump(document);
}

struct Server
{
    std::atomic<int> orders{0};
    LoopbackServer server;

    Server()
    {
        server.Get("/pos/app/api/getcurrent/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"id":1,"is_closed":false})", "application/json; charset=utf-8");
        });
        server.Post("/orders/app/api/create/", [this](const httplib::Request &, httplib::Response &res) {
            ++orders;
            res.status = 201;
            res.set_content(R"({"ok":true})", "application/json; charset=utf-8");
        });
        server.start();
    }
};

// A fresh data directory holding 'bodies' as queued orders (rows and store
// file written directly, as a previous run of the client left them).
// The queue key of the i-th order (from 0).
QString queueKey(qint64 i)
{
    return QStringLiteral("2024-03-05 14:07:%1.%2")
        .arg(10 + i / 1000, 2, 10, QLatin1Char('0'))
        .arg(i % 1000, 3, 10, QLatin1Char('0'));
}

std::unique_ptr<QTemporaryDir> prepareQueue(const QList<QByteArray> &bodies, int port)
{
    auto dir = std::make_unique<QTemporaryDir>();
    Installation installation = Installation::current();
    installation.dataDir = dir->path();
    Installation::setCurrent(installation);
    DatabaseHelper::instance().closeForTesting();
    OfflineData::resetForTesting();
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("url"), QStringLiteral("127.0.0.1:%1").arg(port)));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("outlet"), QStringLiteral("1")));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("token"), QStringLiteral("bench-token")));

    QList<Row> rows;
    QByteArray file = "{";
    for (int i = 0; i < bodies.size(); ++i) {
        const QString key = queueKey(i);
        rows.append(Row{{QStringLiteral("key"), key}});
        if (i)
            file += ',';
        file += '"' + key.toUtf8() + "\":" + bodies[i];
    }
    file += '}';
    // The store file first: the queue table is created against the store
    // as it is on disk.
    QFile store(dir->filePath(QStringLiteral("order.json")));
    store.open(QIODevice::WriteOnly);
    store.write(file);
    store.close();
    QCoro::waitFor(OrderModel::createDataList());
    QCoro::waitFor(DatabaseHelper::instance().replaceRows({{QStringLiteral("tbl_datalist"), rows}}));
    return dir;
}

// The floor's queue: a table of 'rows' rows like the client's, in WAL mode
// with synchronous=NORMAL, and one prepared DELETE by row id.
class BareQueue
{
public:
    BareQueue(const QString &file, int rows)
    {
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(file));
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE tbl_datalist (tbl_datalist_id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NULL)");
        exec("BEGIN");
        for (int i = 0; i < rows; ++i)
            exec(QStringLiteral("INSERT INTO tbl_datalist (key) VALUES ('2024-03-05 14:07:%1')")
                     .arg(i)
                     .toUtf8()
                     .constData());
        exec("COMMIT");
        sqlite3_prepare_v2(m_db, "DELETE FROM tbl_datalist WHERE tbl_datalist_id = ?", -1, &m_delete, nullptr);
    }
    ~BareQueue()
    {
        sqlite3_finalize(m_delete);
        sqlite3_close(m_db);
    }
    void remove(qint64 id)
    {
        sqlite3_reset(m_delete);
        sqlite3_bind_int64(m_delete, 1, id);
        if (sqlite3_step(m_delete) != SQLITE_DONE || sqlite3_changes(m_db) != 1)
            qFatal("bare delete failed: %s", sqlite3_errmsg(m_db));
    }

private:
    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(m_db));
    }
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_delete = nullptr;
};

// Offline placement beside a queue of 'bodies': how long each placement
// takes, and the longest time the UI thread was kept from its event loop
// (a 1 ms timer records the longest gap between its ticks).
void offlinePlacement(const QList<QByteArray> &bodies, int port)
{
    auto dir = prepareQueue(bodies, port);
    Installation offline = Installation::current();
    offline.probeHost = QStringLiteral("offline.invalid");
    Installation::setCurrent(offline);

    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    std::vector<double> placements;
    for (int i = 0; i < 30; ++i) {
        const Row line = {{QStringLiteral("cart_productid"), i + 1},
                          {QStringLiteral("cart_productcode"), QStringLiteral("C")},
                          {QStringLiteral("cart_productcat"), QStringLiteral("1")},
                          {QStringLiteral("cart_productname"), QStringLiteral("Tea")},
                          {QStringLiteral("cart_productimage"), QStringLiteral("x.png")},
                          {QStringLiteral("cart_productprice"), QStringLiteral("2.5")},
                          {QStringLiteral("cart_productTax"), QStringLiteral("5.0")},
                          {QStringLiteral("cart_productcount"), 3}};
        QCoro::waitFor(DatabaseHelper::instance().insertCart(line));
        sinceTick.start();
        ticker.start();
        QElapsedTimer timer;
        timer.start();
        const bool placed = QCoro::waitFor(OrderModel::placeOrder(
            PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("10"), 0, 0.0,
                           QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 7.5, 7.875, 0.375,
                           QStringLiteral("Dine in"), QString()}));
        placements.push_back(double(timer.nsecsElapsed()) / 1e6);
        ticker.stop();
        if (!placed)
            qFatal("offline placement failed");
    }
    std::printf("  offline placement with %lld orders queued: median %.1f ms per order (disk writes off the UI "
                "thread); longest UI-thread stall %.1f ms\n",
                static_cast<long long>(bodies.size()), Bench::median(placements), double(longestGap) / 1e6);
    Installation online = Installation::current();
    online.probeHost = QStringLiteral("localhost");
    Installation::setCurrent(online);
    DatabaseHelper::instance().closeForTesting();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.info=false\ntarvik.debug=false"));
    Server server;

    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.probeHost = QStringLiteral("localhost");
    installation.keychainService = QStringLiteral("Tarvik bench ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Installation::setCurrent(installation);

    QList<QByteArray> bodies;
    for (int i = 0; i < kOrders; ++i)
        bodies.append(orderBody(i));
    std::printf("  %d orders of %lld bytes\n", kOrders, static_cast<long long>(bodies.first().size()));

    const int runs = 7;
    std::vector<double> job;
    std::vector<double> floor;
    std::vector<double> setUp, posts, deletions, end, floorPosts, floorDeletions;
    for (int run = 0; run <= runs; ++run) {
        // The pass: everything the client does, from reading the queue to
        // compacting the store.
        auto dir = prepareQueue(bodies, server.server.port());
        server.orders = 0;
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(OrderModel::fetchDataBG());
        const double pass = double(timer.nsecsElapsed()) / 1e6;
        const qint64 left = QCoro::waitFor(DatabaseHelper::instance().countRows(QStringLiteral("tbl_datalist")));
        if (server.orders != kOrders || left != 0)
            qFatal("pass sent %d orders and left %lld", server.orders.load(), static_cast<long long>(left));
        const OrderQueue::PassTimes phases = OrderQueue::lastPassTimes();

        // The floor: the same bodies over one keep-alive connection, each
        // answer followed by the deletion of its row.
        QTemporaryDir floorDir;
        BareQueue queue(floorDir.filePath(QStringLiteral("floor.db")), kOrders);
        httplib::Client client("127.0.0.1", server.server.port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        double postTime = 0;
        double deleteTime = 0;
        timer.restart();
        qint64 id = 0;
        for (const QByteArray &body : bodies) {
            QElapsedTimer step;
            step.start();
            // Each order under its queue key, as the pass sends it.
            const httplib::Headers headers = {{"Authorization", "Token bench-token"},
                                              {"accept", "application/json"},
                                              {"Idempotency-Key", queueKey(id).toStdString()}};
            auto res = client.Post("/orders/app/api/create/?outlet=1&pos_id=1", headers, body.constData(),
                                   size_t(body.size()), "application/json");
            if (!res || res->status != 201)
                qFatal("floor POST failed");
            postTime += double(step.nsecsElapsed()) / 1e6;
            step.restart();
            queue.remove(++id);
            deleteTime += double(step.nsecsElapsed()) / 1e6;
        }
        const double bare = double(timer.nsecsElapsed()) / 1e6;
        std::printf("  run %d: pass %.1f ms (set-up %.1f, posts %.1f, deletions %.1f, end %.1f); "
                    "floor %.1f ms (posts %.1f, deletions %.1f)\n",
                    run, pass, phases.setUpMs, phases.postsMs, phases.deletionsMs, phases.endMs, bare, postTime,
                    deleteTime);
        if (run > 0) { // the first run warms up
            job.push_back(pass);
            floor.push_back(bare);
            setUp.push_back(phases.setUpMs);
            posts.push_back(phases.postsMs);
            deletions.push_back(phases.deletionsMs);
            end.push_back(phases.endMs);
            floorPosts.push_back(postTime);
            floorDeletions.push_back(deleteTime);
        }
        DatabaseHelper::instance().closeForTesting();
    }
    std::printf("  pass phases (medians): set-up %.1f ms, posts %.1f ms, deletions %.1f ms, end %.1f ms\n",
                Bench::median(setUp), Bench::median(posts), Bench::median(deletions), Bench::median(end));
    std::printf("  floor parts (medians): posts %.1f ms, deletions %.1f ms\n", Bench::median(floorPosts),
                Bench::median(floorDeletions));
    offlinePlacement(bodies, server.server.port());
    Bench::summary("queue_sync", job, floor);
    return 0;
}

// Completed-order cache refresh: OrderModel::getOrderData downloading 5,000
// completed orders with 4 lines each from a loopback server and replacing the
// local cache, beside a floor doing the same work by the barest means: a
// plain GET with httplib::Client, a simdjson on-demand parse touching every
// value, and bare sqlite3 inserts into the same two tables in one transaction.
// Then one pass of each step of the refresh, timed alone.
#include "benchutil.h"
#include "database/databasehelper.h"
#include "model/orders/completedorders.h"
#include "model/orders/completedordersstore.h"
#include "model/orders/ordermodel.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QUuid>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace {

constexpr int kOrders = 5000;
// Three product lines and one combo line per order, so 5,000 orders make 20,000 rows in
// tbl_orderproduct.
constexpr int kLinesPerOrder = 4;
// Shared by the server route, the floor's GET and the single download step, so that all of them
// fetch the same body.
const char *const kPath = "/orders/app/api/completed";

// ordered_json keeps keys in the order written here. Floor::run reads the fields in that same
// order, so its on-demand parse moves straight forward; reordering keys on one side only would
// make it search and slow the floor.
std::string ordersBody()
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 1; i <= kOrders; ++i) {
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        for (int l = 0; l < kLinesPerOrder - 1; ++l)
            lines.push_back({{"id", i * 10 + l},
                             {"product", {{"id", 100 + l}, {"name", "Chicken Shawarma Plate " + std::to_string(l)}}},
                             {"quantity", 1 + l},
                             {"gross_total", "12.50"},
                             {"net_amount", "13.13"},
                             {"vat_amount", "0.63"}});
        // The outer braces are the array's element list and hold one object. With one pair fewer,
        // each key and value pair would become an element of its own.
        nlohmann::ordered_json combos = nlohmann::ordered_json::array({{{"id", 7},
                                                                        {"combo", "Family Combo"},
                                                                        {"quantity", 1},
                                                                        {"gross_total", "45.00"},
                                                                        {"net_amount", "47.25"},
                                                                        {"vat_amount", "2.25"}}});
        // The order's gross total matches its lines: 3 x 12.50 + 45.00 = 82.50. Ticket numbers
        // wrap, so order 1000 has ticket 0.
        list.push_back({{"id", i},
                        {"invoice_number", "INV-" + std::to_string(100000 + i)},
                        {"payment_status", "Paid"},
                        {"invoice_date", "2024-05-01T12:34:56Z"},
                        {"ticket_no", i % 1000},
                        {"delivery_status", "Delivered"},
                        {"discount", "0.00"},
                        {"paytype", "Cash"},
                        {"gross_total", "82.50"},
                        {"net_total", "86.63"},
                        {"vat_amount", "4.13"},
                        {"invdetails", lines},
                        {"combo_invdetails", combos}});
    }
    return list.dump();
}

// Accepts the success codes of exec, prepare and step alike; anything else ends the benchmark,
// naming the step that failed.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("%s: %s", what, sqlite3_errmsg(db));
}

// The length is passed because a view has no terminating NUL. SQLITE_TRANSIENT makes SQLite copy
// the bytes at once, so a binding does not depend on how long the parser's buffer lives.
void bindText(sqlite3_stmt *statement, int index, std::string_view text)
{
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// The floor: the same download, parse and cache write with bare means.
class Floor
{
public:
    // Opens the database and makes the tables once, so the timed run() calls cover only the
    // download, the parse and the writes. The client is a member, which lets its connection stay
    // open from one run to the next.
    Floor(const QString &dir, int port)
        : m_client("127.0.0.1", port)
    {
        m_client.set_keep_alive(true);
        m_client.set_tcp_nodelay(true);
        check(sqlite3_open(QStringLiteral("%1/floor.db").arg(dir).toUtf8().constData(), &m_db), m_db, "open");
        exec("PRAGMA journal_mode=WAL");
        exec("CREATE TABLE IF NOT EXISTS tbl_order ( tbl_order_id INTEGER PRIMARY KEY autoincrement, id INTERGER NULL,"
             " invoice_number TEXT NULL, payment_status TEXT NULL, invoice_date TEXT NULL, ticket_no TEXT NULL,"
             " delivery_status INTERGER NOT NULL, discount INTERGER NOT NULL, paytype INTERGER NOT NULL,"
             " gross_total INTERGER NOT NULL, net_total INTERGER NOT NULL, vat_amount INTERGER NOT NULL )");
        exec("CREATE TABLE IF NOT EXISTS tbl_orderproduct ( tbl_orderproduct_id INTEGER PRIMARY KEY autoincrement,"
             " sNo INTERGER NULL, productId TEXT NULL, name TEXT NULL, quantity TEXT NULL, subTotal TEXT NULL,"
             " total TEXT NULL, vatAmount TEXT NULL, order_id TEXT NULL )");
    }
    ~Floor() { sqlite3_close(m_db); }

    // Inserts while it parses: no list of orders is built, and each value goes from the parser
    // straight into a binding. Returns the number of orders, which the caller checks against
    // kOrders.
    size_t run()
    {
        auto response = m_client.Get(kPath);
        if (!response || response->status != 200)
            qFatal("floor GET failed");
        // simdjson reads a little past the end of its input, so the body is copied into a buffer
        // with the padding it needs.
        simdjson::padded_string json(response->body);
        simdjson::ondemand::document document = m_parser.iterate(json);

        // Both deletes and all inserts share one transaction, so there is a single commit to pay
        // for, and a reader on another connection sees the old cache or the new one but no
        // mixture.
        exec("BEGIN IMMEDIATE");
        exec("DELETE FROM tbl_orderproduct");
        exec("DELETE FROM tbl_order");
        sqlite3_stmt *order = prepare("INSERT INTO tbl_order (id, invoice_number, payment_status, invoice_date,"
                                      " ticket_no, delivery_status, discount, paytype, gross_total, net_total,"
                                      " vat_amount) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        sqlite3_stmt *line = prepare("INSERT INTO tbl_orderproduct (sNo, productId, name, quantity, subTotal,"
                                     " total, vatAmount, order_id) VALUES (?,?,?,?,?,?,?,?)");
        size_t orders = 0;
        for (auto value : document.get_array()) {
            simdjson::ondemand::object object = value.get_object();
            // Kept in a variable because an on-demand value is meant to be read once, while the id
            // is needed for the order row and for each of its lines.
            const int64_t id = object["id"].get_int64();
            sqlite3_bind_int64(order, 1, id);
            bindText(order, 2, object["invoice_number"].get_string().value());
            bindText(order, 3, object["payment_status"].get_string().value());
            bindText(order, 4, object["invoice_date"].get_string().value());
            sqlite3_bind_int64(order, 5, object["ticket_no"].get_int64());
            bindText(order, 6, object["delivery_status"].get_string().value());
            bindText(order, 7, object["discount"].get_string().value());
            bindText(order, 8, object["paytype"].get_string().value());
            bindText(order, 9, object["gross_total"].get_string().value());
            bindText(order, 10, object["net_total"].get_string().value());
            bindText(order, 11, object["vat_amount"].get_string().value());
            // One counter runs through both arrays, so an order's products are numbered 1 to 3 and
            // its combo 4. It starts again at 1 for the next order.
            int64_t number = 1;
            for (auto value : object["invdetails"].get_array()) {
                simdjson::ondemand::object item = value.get_object();
                auto product = item["product"].get_object();
                // A product line stores the id of the nested product, not the line's own id.
                // Parameters 2 and 3 are bound here because their source differs between products
                // and combos; insertLine binds the others.
                sqlite3_bind_int64(line, 2, product["id"].get_int64());
                bindText(line, 3, product["name"].get_string().value());
                insertLine(line, item, number++, id);
            }
            for (auto value : object["combo_invdetails"].get_array()) {
                simdjson::ondemand::object item = value.get_object();
                // A combo has no nested product, so its own id and the text in "combo" fill the
                // same two columns.
                sqlite3_bind_int64(line, 2, item["id"].get_int64());
                bindText(line, 3, item["combo"].get_string().value());
                insertLine(line, item, number++, id);
            }
            // The order row follows its lines. Its bindings were made before the lines were walked
            // and are untouched by them, since lines use their own statement; the tables declare
            // no foreign key, so either order works.
            check(sqlite3_step(order), m_db, "insert order");
            sqlite3_reset(order);
            ++orders;
        }
        sqlite3_finalize(order);
        sqlite3_finalize(line);
        exec("COMMIT");
        return orders;
    }

private:
    // Expects parameters 2 and 3 to be bound already. The item is taken by reference because
    // reading it moves the parse position that the caller's loop continues from. The reset keeps
    // old bindings, so all eight must be set again for each line.
    void insertLine(sqlite3_stmt *line, simdjson::ondemand::object &item, int64_t number, int64_t orderId)
    {
        sqlite3_bind_int64(line, 1, number);
        sqlite3_bind_int64(line, 4, item["quantity"].get_int64());
        bindText(line, 5, item["gross_total"].get_string().value());
        bindText(line, 6, item["net_amount"].get_string().value());
        bindText(line, 7, item["vat_amount"].get_string().value());
        sqlite3_bind_int64(line, 8, orderId);
        check(sqlite3_step(line), m_db, "insert line");
        sqlite3_reset(line);
    }
    void exec(const char *sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), m_db, sql); }
    // The caller owns the statement and must finalize it before the connection is closed. The SQL
    // text doubles as the label in a failure message.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr), m_db, sql);
        return statement;
    }

    httplib::Client m_client;
    // Reused by each run, so the parser's buffers are allocated once and kept.
    simdjson::ondemand::parser m_parser;
    sqlite3 *m_db = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;

    const std::string body = ordersBody();
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(100000);
    server.Get(kPath, [&](const httplib::Request &, httplib::Response &response) {
        // With the charset named, cpp-httplib sends the body uncompressed (its
        // default is brotli at the slowest setting, for every client that
        // accepts it): the benchmark measures the client, not the compressor.
        response.set_content(body, "application/json; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.probeHost = QStringLiteral("localhost");
    installation.dataDir = data.path();
    installation.keychainService =
        QStringLiteral("Tarvik POS bench ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Installation::setCurrent(installation);
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("url"), QStringLiteral("127.0.0.1:%1").arg(port)));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("outlet"), QStringLiteral("1")));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("token"), QStringLiteral("bench-token")));

    Floor floor(data.path(), port);
    auto job = [] {
        const QList<Order> orders = QCoro::waitFor(OrderModel::getOrderData());
        if (orders.size() != kOrders)
            qFatal("getOrderData answered %d orders", int(orders.size()));
    };
    auto bare = [&] {
        if (floor.run() != size_t(kOrders))
            qFatal("floor parsed a wrong number of orders");
    };

    std::printf("  %d orders x %d lines, %.1f MB JSON\n", kOrders, kLinesPerOrder, double(body.size()) / 1e6);
    const int runs = 7;
    std::vector<double> jobTimes;
    std::vector<double> floorTimes;
    job();
    bare();
    // Alternate the two so that machine noise hits both alike.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        job();
        jobTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        bare();
        floorTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Where the time goes: one pass of each step of the refresh.
    {
        QElapsedTimer step;
        step.start();
        QCoro::waitFor(Networking::checkConnectivity());
        const double probe = double(step.nsecsElapsed()) / 1e6;
        step.restart();
        HttpClient client;
        const HttpResponse response = QCoro::waitFor(client.getLarge(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2?outlet=1").arg(port).arg(QLatin1String(kPath))), {}));
        const double download = double(step.nsecsElapsed()) / 1e6;
        step.restart();
        const CompletedOrders::Download decoded = CompletedOrders::decode(response.body);
        const double decode = double(step.nsecsElapsed()) / 1e6;
        if (decoded.orders.size() != kOrders)
            qFatal("decoded %lld orders", static_cast<long long>(decoded.orders.size()));
        step.restart();
        QCoro::waitFor(CompletedOrdersStore::replace(response.body));
        const double store = double(step.nsecsElapsed()) / 1e6;
        std::printf("  steps: connection probe %.1f ms, download %.1f ms, decode alone %.1f ms, decode and store (one "
                    "beside the other) %.1f ms\n",
                    probe, download, decode, store);
    }
    const qint64 cached = QCoro::waitFor(DatabaseHelper::instance().countRows(QStringLiteral("tbl_orderproduct")));
    std::printf("  cached lines: %lld\n", static_cast<long long>(cached));
    server.stop();
    serving.join();
    Bench::summary("orders_cache", jobTimes, floorTimes);
    return 0;
}

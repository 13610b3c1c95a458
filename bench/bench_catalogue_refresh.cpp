// Catalogue refresh: 20,000 products and 200 groups downloaded from a
// loopback server, decoded and stored (ProductsModel::goToOfflineProduct,
// then GroupsModel::goToOfflineGroup), beside a floor measured in the same
// run: a plain HTTP GET of the same bytes (cpp-httplib), a simdjson parse and
// a bare sqlite3 prepared-statement insert in one transaction, with the same
// two indexes made afterwards. While the refresh runs, a 1 ms timer on the UI
// thread records the longest gap between its ticks: how long the UI thread
// was blocked at a time.
// The lists are served by a process of their own: the resident memory the
// benchmark prints (its peak during each refresh) is the client's alone.
// Then the same at 200,000 products in a child process, with its cost per
// product beside the first run's.
#include "benchutil.h"
#include "scale.h"

#include "database/databasehelper.h"
#include "model/catalogue/catalogue.h"
#include "model/catalogue/groupsmodel.h"
#include "model/catalogue/productdecoder.h"
#include "model/catalogue/productsmodel.h"
#include "model/catalogue/productstore.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// productList, the reserve calls in floorRefresh and the final row count check all read this, so
// main sets it before it builds the body.
int productCount = 20000; // set from the command line (Scale::options)
constexpr int kGroups = 200;

// Builds the product body with the three shapes a category can take: every 50th is the text
// "combo", other multiples of 97 are null, the rest are objects. Product 1 gets group 2, 97 gets
// null, and 4850, a multiple of both, gets "combo" because 50 is tested first.
std::string productList()
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= productCount; ++i) {
        // A default-constructed json value is null, which is what multiples of 97 keep.
        nlohmann::json category;
        if (i % 50 == 0)
            category = "combo";
        else if (i % 97 != 0)
            category = {{"id", i % kGroups + 1}, {"name", "Group " + std::to_string(i % kGroups + 1)}};
        std::string code = "P"; // built by appending: GCC 12 warns wrongly about "P" + std::string
        code += std::to_string(i);
        // Prices and VAT are JSON strings, not numbers: product 89 costs "90.50" and product 90
        // starts again at "1.50". Every seventh product has a null image, so both decoders meet
        // that case.
        list.push_back(
            {{"id", i},
             {"item_code", code},
             {"name", "Product number " + std::to_string(i)},
             {"sales_price", std::to_string(i % 90 + 1) + ".50"},
             {"image", i % 7 ? nlohmann::json("/media/products/p" + std::to_string(i) + ".png") : nlohmann::json()},
             {"vat_percentage", "5.00"},
             {"category", category},
             {"is_active", true}});
    }
    return list.dump();
}

// Ids run from 1 to kGroups, the same range that i % kGroups + 1 yields in productList.
std::string groupList()
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= kGroups; ++i)
        list.push_back({{"id", i}, {"name", "Group " + std::to_string(i)}});
    return list.dump();
}

// The loopback backend, serving the two lists from a process of its own, so
// that the lists it holds (and the JSON library's objects that made them)
// are not counted in the client's resident memory. It is started before any
// thread of the client, and ends with it.
class ServerProcess
{
public:
    ServerProcess()
    {
        int channel[2];
        if (pipe(channel) != 0)
            qFatal("pipe: %s", std::strerror(errno));
        m_pid = fork();
        if (m_pid == 0) {
            ::close(channel[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            serve(channel[1]);
        }
        ::close(channel[1]);
        Started started{};
        if (::read(channel[0], &started, sizeof started) != sizeof started)
            qFatal("the benchmark's server did not start");
        ::close(channel[0]);
        m_port = started.port;
        m_productBytes = started.productBytes;
    }
    ~ServerProcess()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] size_t productBytes() const { return m_productBytes; }

private:
    struct Started
    {
        int port;
        size_t productBytes;
    };

    [[noreturn]] static void serve(int channel)
    {
        const std::string products = productList();
        const std::string groups = groupList();
        httplib::Server server;
        server.set_tcp_nodelay(true);
        server.set_keep_alive_max_count(1000000);
        // With a charset the server sends the body as it is, compressed for
        // neither client (a brotli encoding of 4 MB would dominate the run).
        server.Get("/products/app/api/list/", [&](const httplib::Request &, httplib::Response &res) {
            res.set_content(products, "application/json; charset=utf-8");
        });
        server.Get("/products/app/api/grouplist/", [&](const httplib::Request &, httplib::Response &res) {
            res.set_content(groups, "application/json; charset=utf-8");
        });
        const Started started{server.bind_to_any_port("127.0.0.1"), products.size()};
        if (::write(channel, &started, sizeof started) != sizeof started)
            _exit(1);
        ::close(channel);
        server.listen_after_bind();
        _exit(0);
    }

    pid_t m_pid = 0;
    int m_port = 0;
    size_t m_productBytes = 0;
};

// The peak of the resident memory from now on (Linux: /proc/self/clear_refs).
void resetResidentPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        std::printf("  (the resident memory's peak cannot be reset here)\n");
}

// The client's refresh, run on the event loop; 'longestGap' gets the longest
// time between two ticks of a 1 ms timer meanwhile.
void refresh(double &longestGap)
{
    QEventLoop loop;
    // Tells whether the coroutine ended before the loop was entered. A quit() on a loop that is
    // not running yet has no effect, so calling exec() after that would wait forever.
    bool done = false;
    QElapsedTimer sinceTick;
    double gap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    // Each tick measures the time since the one before it. An idle thread gives about 1 ms; a
    // thread held for 30 ms gives a late tick that reads about 30.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    // The flag and the loop come in as parameters because those are copied into the coroutine
    // frame, whereas captures would stay in the lambda object and have to outlive every
    // suspension.
    auto run = [](bool *finished, QEventLoop *eventLoop) -> QCoro::Task<> {
        co_await ProductsModel::goToOfflineProduct(QStringLiteral("1"));
        co_await GroupsModel::goToOfflineGroup(QStringLiteral("1"));
        *finished = true;
        eventLoop->quit();
    };
    // Started before the coroutine, so work it does before its first suspension also counts
    // towards the first gap.
    sinceTick.start();
    ticker.start();
    auto task = run(&done, &loop);
    if (!done)
        loop.exec();
    ticker.stop();
    // Keeps the larger of the two, so a caller passing the same variable to several runs ends with
    // the worst gap of them all.
    longestGap = std::max(longestGap, gap);
}

// The views own nothing. They point into the parser's string buffer, into categoryTexts or at
// literals, and a row is valid only as long as those are.
struct FloorProduct
{
    int64_t id;
    std::string_view code, name, image, category, vat;
    double price;
};

// One helper serves open, exec, prepare and step, so it accepts the success codes of all of them:
// OK, DONE and ROW. Anything else ends the benchmark with the connection's last error.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("floor: %s: %s", what, sqlite3_errmsg(db));
}

// The floor: GET, simdjson parse, bare sqlite3 insert in one transaction.
void floorRefresh(int port, const std::string &dbPath)
{
    // One kept-alive connection carries both GETs, and a new client is made on each call, so its
    // connection set-up is part of the floor's time.
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    auto products = client.Get("/products/app/api/list/?outlet=1");
    auto groups = client.Get("/products/app/api/grouplist/?outlet=1");
    if (!products || !groups)
        qFatal("floor: GET failed");

    simdjson::ondemand::parser parser;
    simdjson::padded_string productBytes(products->body);
    std::vector<FloorProduct> rows;
    rows.reserve(productCount);
    std::vector<std::string> categoryTexts;
    // The reserve is needed for correctness, not just speed. Rows keep views into these strings,
    // and short ones such as "57" sit inside the string object, so a reallocation would leave
    // earlier views dangling. At most one is added per product, so productCount is enough.
    categoryTexts.reserve(productCount);
    auto productDocument = parser.iterate(productBytes);
    for (auto element : productDocument.get_array()) {
        auto object = element.get_object().value();
        FloorProduct row{};
        // nlohmann::json writes keys in sorted order, so category comes first in each object
        // although it is read last here. The lookup by operator[] does not depend on order and
        // wraps round to find it.
        row.id = object["id"].get_int64().value();
        row.code = object["item_code"].get_string().value();
        row.name = object["name"].get_string().value();
        // The view is not NUL-terminated, so std::stod gets a temporary std::string.
        row.price = std::stod(std::string(object["sales_price"].get_string().value()));
        auto image = object["image"];
        row.image = image.is_null() ? std::string_view("/dummy.png") : image.get_string().value();
        row.vat = object["vat_percentage"].get_string().value();
        auto category = object["category"];
        // The column is text for all three shapes: product 97 stores "0", product 50 stores
        // "combo" and product 1 stores its group id as "2".
        if (category.is_null())
            row.category = "0";
        else if (category.type().value() == simdjson::ondemand::json_type::string)
            row.category = category.get_string().value();
        else {
            categoryTexts.push_back(std::to_string(category.get_object()["id"].get_int64().value()));
            row.category = categoryTexts.back();
        }
        rows.push_back(row);
    }
    // A second parser, because iterating another document with the first would reuse the string
    // buffer that the views in rows still point into.
    simdjson::ondemand::parser groupParser;
    simdjson::padded_string groupBytes(groups->body);
    std::vector<std::pair<int64_t, std::string_view>> groupRows;
    auto groupDocument = groupParser.iterate(groupBytes);
    for (auto element : groupDocument.get_array()) {
        auto object = element.get_object().value();
        const int64_t id = object["id"].get_int64().value();
        groupRows.emplace_back(id, object["name"].get_string().value());
    }

    sqlite3 *db = nullptr;
    check(sqlite3_open(dbPath.c_str(), &db), db, "open");
    // The grid's two indexes are stored as the client stores them: dropped,
    // the rows inserted, made again in one pass, in the same transaction.
    check(sqlite3_exec(db,
                       "BEGIN IMMEDIATE; DROP INDEX IF EXISTS tbl_product_category; "
                       "DROP INDEX IF EXISTS tbl_product_code; DELETE FROM tbl_product;",
                       nullptr, nullptr, nullptr),
          db, "begin");
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO tbl_product (product_id, product_code, product_name, product_price, "
                             "product_category, product_image, product_vat, product_isactive) VALUES (?,?,?,?,?,?,?,?)",
                             -1, &insert, nullptr),
          db, "prepare");
    for (const FloorProduct &row : rows) {
        sqlite3_bind_int64(insert, 1, row.id);
        // SQLITE_STATIC makes SQLite read the bytes in place without a copy. That holds because
        // the parser, the body and categoryTexts live until the function returns.
        sqlite3_bind_text(insert, 2, row.code.data(), int(row.code.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, row.name.data(), int(row.name.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, row.price);
        sqlite3_bind_text(insert, 5, row.category.data(), int(row.category.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, row.image.data(), int(row.image.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 7, row.vat.data(), int(row.vat.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 8, 0);
        // A finished insert answers SQLITE_DONE. The reset readies the statement for the next row
        // but keeps its bindings, so each pass binds all eight again.
        check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    // Finalized here because the same pointer is reused for the group insert, and sqlite3_close
    // refuses a connection that still has open statements.
    sqlite3_finalize(insert);
    // Products are committed on their own and the groups get a second transaction, in the order in
    // which refresh() awaits its two halves.
    check(sqlite3_exec(db,
                       "CREATE INDEX tbl_product_category ON tbl_product (product_category); "
                       "CREATE INDEX tbl_product_code ON tbl_product (product_code); "
                       "COMMIT; BEGIN IMMEDIATE; DELETE FROM tbl_group;",
                       nullptr, nullptr, nullptr),
          db, "commit");
    check(
        sqlite3_prepare_v2(db, "INSERT INTO tbl_group (group_groupid, group_name) VALUES (?,?)", -1, &insert, nullptr),
        db, "prepare");
    for (const auto &[id, name] : groupRows) {
        sqlite3_bind_int64(insert, 1, id);
        sqlite3_bind_text(insert, 2, name.data(), int(name.size()), SQLITE_STATIC);
        check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

// Makes the tables once, before the first floorRefresh; a second call on the same path would fail
// because the tables exist. The indexes are left out, which is why floorRefresh drops them with IF
// EXISTS. WAL mode is stored in the file, so later connections keep it.
void createFloorDatabase(const std::string &path)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db, "open");
    check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL;"
                       "CREATE TABLE tbl_product (product_pk INTEGER PRIMARY KEY autoincrement, "
                       "product_id INTEGER NULL, product_code TEXT NULL, product_name TEXT NULL, "
                       "product_price DOUBLE NULL, product_image TEXT NULL, product_category TEXT NULL, "
                       "product_vat TEXT NULL, product_isactive INTEGER NULL);"
                       "CREATE TABLE tbl_group (group_id INTEGER PRIMARY KEY autoincrement, "
                       "group_groupid INTEGER NULL, group_name TEXT NULL);",
                       nullptr, nullptr, nullptr),
          db, "create");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Scale::Options scale = Scale::options(20000);
    productCount = scale.products;
    const ServerProcess server; // before any thread starts
    QTemporaryDir data;

    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.dataDir = data.path();
    installation.keychainService = QStringLiteral("Tarvik POS benchmark");
    Installation::setCurrent(installation);
    QCoro::waitFor(
        OfflineData::addOfflineData(QStringLiteral("url"), QStringLiteral("127.0.0.1:%1").arg(server.port())));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("token"), QStringLiteral("bench-token")));

    const std::string floorDb = data.filePath(QStringLiteral("floor.db")).toStdString();
    createFloorDatabase(floorDb);

    std::printf("  products: %d (%.1f MB JSON), groups: %d\n", productCount, double(server.productBytes()) / 1e6,
                kGroups);
    const int runs = productCount > 50000 ? 3 : 7;
    std::vector<double> job;
    std::vector<double> floor;
    double longestGap = 0;
    double warmGap = 0;
    // The resident memory of the first refresh, before the floor has run in
    // this process.
    const double residentBefore = Scale::statusMiB("VmRSS");
    resetResidentPeak();
    refresh(warmGap);
    const double residentPeak = Scale::statusMiB("VmHWM");
    floorRefresh(server.port(), floorDb);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        refresh(longestGap);
        job.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        floorRefresh(server.port(), floorDb);
        floor.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Where the time goes: one pass of each step of the product refresh.
    {
        QElapsedTimer step;
        step.start();
        const HttpResponse response =
            QCoro::waitFor(Catalogue::download(QStringLiteral("listproduct"), QStringLiteral("1")));
        const double download = double(step.nsecsElapsed()) / 1e6;
        step.restart();
        qsizetype decoded = 0;
        ProductDecoder::decode(response.body, [&decoded](const ProductDecoder::Fields &) { ++decoded; });
        const double decode = double(step.nsecsElapsed()) / 1e6;
        if (decoded != productCount)
            qFatal("decoded %lld products", static_cast<long long>(decoded));
        step.restart();
        QCoro::waitFor(ProductStore::replaceAll(response.body));
        const double store = double(step.nsecsElapsed()) / 1e6;
        std::printf("  steps: download %.1f ms, decode alone %.1f ms, decode and store (one beside the other) %.1f "
                    "ms\n",
                    download, decode, store);
    }
    const qint64 stored = QCoro::waitFor(DatabaseHelper::instance().countRows(QStringLiteral("tbl_product")));
    if (stored != productCount)
        qFatal("the refresh stored %lld products", stored);
    std::printf("  longest UI-thread block during the refresh: %.1f ms (1 ms timer, over %d runs)\n", longestGap, runs);
    QCoro::waitFor(OfflineData::deleteOfflineData(QStringLiteral("token")));
    QCoro::waitFor(OfflineData::flush());
    std::printf("  resident memory during a refresh of %d products: peak %.0f MiB (%.0f MiB before it)\n", productCount,
                residentPeak, residentBefore);
    if (scale.baselinePerProduct > 0) {
        Scale::printPerProduct("catalogue_refresh", scale, Bench::median(job));
        Bench::summary(qPrintable(QStringLiteral("catalogue_refresh_%1").arg(productCount)), job, floor);
        return 0;
    }
    Bench::summary("catalogue_refresh", job, floor);
    return Scale::runBigger(200000, Bench::median(job), productCount);
}

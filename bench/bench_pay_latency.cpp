// "Validate And Pay" online, from the press to the result screen, against a
// loopback backend standing for a distant one: it waits 20 ms before each
// answer, and 20 ms more before the first answer on a new connection (the
// TCP and TLS set-up of a real link). Every measured placement starts
// without an open connection to that backend.
//
// Floor: the requests the placement sends × 20 ms, plus one 20 ms set-up:
// what a client pays that opens one connection and keeps it.
#include "benchutil.h"
#include "possupport.h"

#include "app/myapp.h"
#include "app/screenstack.h"
#include "view/checkout/portrait.h"
#include "view/checkout/proceedorder.h"
#include "view/result/responsepage.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QUuid>
#include "loopbackserver.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace {

constexpr int kDelayMs = 20;

struct DistantBackend
{
    int delayMs;
    std::mutex mutex;
    std::set<std::pair<std::string, int>> connections;
    std::atomic<int> requests{0};
    std::atomic<int> orders{0};
    LoopbackServer server;

    explicit DistantBackend(int delay)
        : delayMs(delay)
    {
        server.Get("/pos/app/api/getcurrent/", [this](const httplib::Request &req, httplib::Response &res) {
            wait(req);
            res.set_content(R"({"id":7,"is_closed":false})", "application/json; charset=utf-8");
        });
        server.Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
            wait(req);
            res.set_content("[]", "application/json; charset=utf-8");
        });
        server.Post("/orders/app/api/create/", [this](const httplib::Request &req, httplib::Response &res) {
            wait(req);
            ++orders;
            res.status = 201;
            res.set_content(R"({"ok":true})", "application/json; charset=utf-8");
        });
        server.start();
    }

    // The distance: a set-up on a connection's first request, then the
    // answer's own wait.
    void wait(const httplib::Request &req)
    {
        ++requests;
        bool fresh = false;
        {
            std::lock_guard lock(mutex);
            fresh = connections.insert({req.remote_addr, req.remote_port}).second;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs * (fresh ? 2 : 1)));
    }
    [[nodiscard]] int connectionCount()
    {
        std::lock_guard lock(mutex);
        return int(connections.size());
    }
};

void storeBackend(const DistantBackend &backend)
{
    QCoro::waitFor(
        OfflineData::addOfflineData(QStringLiteral("url"), QStringLiteral("127.0.0.1:%1").arg(backend.server.port())));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.info=false\ntarvik.debug=false"));
    QTemporaryDir dir;
    PosBench::useDataDir(dir);
    Installation installation = Installation::current();
    installation.probeHost = QStringLiteral("localhost");
    installation.keychainService = QStringLiteral("Tarvik bench ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Installation::setCurrent(installation);
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("outlet"), QStringLiteral("1")));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("token"), QStringLiteral("bench-token")));

    DistantBackend near(0); // serves the payment screen's own loads
    MyApp root(/*deferStart=*/true);

    const int runs = 7;
    std::vector<double> job;
    std::vector<double> floor;
    int requests = 0;
    int connections = 0;
    for (int run = 0; run <= runs; ++run) {
        PosBench::run(DatabaseHelper::instance().truncateCart());
        const Row line = {{QStringLiteral("cart_productid"), 1},
                          {QStringLiteral("cart_productcode"), QStringLiteral("C-1")},
                          {QStringLiteral("cart_productcat"), QStringLiteral("1")},
                          {QStringLiteral("cart_productname"), QStringLiteral("Tea")},
                          {QStringLiteral("cart_productimage"), QStringLiteral("x.png")},
                          {QStringLiteral("cart_productprice"), QStringLiteral("2.5")},
                          {QStringLiteral("cart_productTax"), QStringLiteral("5.0")},
                          {QStringLiteral("cart_productcount"), 3}};
        QCoro::waitFor(DatabaseHelper::instance().insertCart(line));
        storeBackend(near);
        auto *screen = new ProceedOrder(root);
        root.stack().clearAndShow(screen);
        Portrait *form = screen->form();
        PosBench::run(form->opening());
        form->choosePaymentType(1);
        form->setCashText(QStringLiteral("10"));

        // A backend this client has no connection to yet.
        DistantBackend distant(kDelayMs);
        storeBackend(distant);
        QElapsedTimer timer;
        timer.start();
        PosBench::run(form->pay());
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        auto *result = root.stack().topAs<ResponsePage>();
        if (!result || !result->success() || distant.orders != 1)
            qFatal("the placement did not reach the backend");
        requests = distant.requests;
        connections = distant.connectionCount();
        if (run > 0) {
            job.push_back(elapsed);
            floor.push_back(double(requests * kDelayMs + kDelayMs));
        }
    }
    std::printf("  one placement sends %d requests over %d connection(s); each request waits %d ms, "
                "each new connection %d ms more\n",
                requests, connections, kDelayMs, kDelayMs);
    std::printf("  a new connection per request would cost %d ms\n", requests * 2 * kDelayMs);
    Bench::summary("pay_latency", job, floor);
    return 0;
}

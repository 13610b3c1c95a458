// The connection state follows the backend: a call that gets no answer or a
// 5xx makes it "Backend unreachable" until an answer below 500; the watch
// of the selling screen sees an outage and its end without any action; and
// placement while the backend is known unreachable queues the order under
// its key instead of trying.
#include "checkoutfixture.h"

#include "app/myapp.h"
#include "app/mytoast.h"
#include "model/orders/ordermodel.h"
#include "networking/connectionstate.h"
#include "networking/connectionwatch.h"
#include "networking/httpclient.h"
#include "networking/url.h"
#include "view/pos/pospage.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Checkout;

namespace {

bool place()
{
    return TestEnv::wait(OrderModel::placeOrder(
        PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("26.5"), 0, 0.0,
                       QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 25.5, 26.5, 1.0}));
}

QCoro::Task<> call(QUrl url, bool form)
{
    HttpClient client;
    try {
        if (form) {
            const FormFields fields{{QStringLiteral("key"), QStringLiteral("DEMO")}};
            co_await client.postForm(url, fields);
        } else {
            co_await client.get(url);
        }
    } catch (const HttpError &) {
    }
}

} // namespace

class TestBackendState : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ConnectionWatch::setIntervalsForTesting(0, 0); }

    // One call's outcome; the directory service is another server and says
    // nothing of the backend.
    void callOutcome_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::addColumn<int>("status"); // 0: the server is down
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after"); // unreachable
        QTest::newRow("200") << false << 200 << false << false;
        QTest::newRow("404 ends an outage") << false << 404 << true << false;
        QTest::newRow("401 ends an outage") << false << 401 << true << false;
        QTest::newRow("500") << false << 500 << false << true;
        QTest::newRow("503") << false << 503 << false << true;
        QTest::newRow("no connection") << false << 0 << false << true;
        QTest::newRow("directory 503") << true << 503 << false << false;
        QTest::newRow("directory down") << true << 0 << false << false;
        QTest::newRow("directory answer during an outage") << true << 200 << true << true;
    }
    void callOutcome()
    {
        QFETCH(bool, directory);
        QFETCH(int, status);
        QFETCH(bool, before);
        QFETCH(bool, after);
        TestEnv env;
        env.storeCompany();
        const QString path =
            directory ? QStringLiteral("/clients/api/url/") : QStringLiteral("/products/app/api/list/");
        env.backend().on(directory ? QStringLiteral("POST") : QStringLiteral("GET"), path, status, "{}");
        if (status == 0)
            env.backend().goDown();
        ConnectionState::instance().recordBackend(!before);
        const QUrl url = directory
            ? Url::directory()
            : Url::route(env.backend().hostPort(), QStringLiteral("listproduct"), QStringLiteral("1"));
        TestEnv::wait(call(url, directory));
        QCOMPARE(ConnectionState::instance().backendUnreachable(), after);
    }

    // The backend goes down and comes back while the selling screen shows:
    // its title bar says so both times, with nobody touching anything.
    void outageAndItsEndSeenWithoutAction()
    {
        TestEnv env;
        env.storeCompany();
        ConnectionWatch::setIntervalsForTesting(300, 0); // the 20 s wait while settled, shortened
        MyApp app(/*deferStart=*/true);
        POSPage page(app);
        QTRY_COMPARE_WITH_TIMEOUT(page.connectionKind(), POSPage::ConnectionKind::Online, 20000);
        QCOMPARE(page.connectionText(), QStringLiteral("Online"));

        env.backend().goDown();
        QTRY_COMPARE_WITH_TIMEOUT(page.connectionKind(), POSPage::ConnectionKind::BackendUnreachable, 20000);
        QCOMPARE(page.connectionText(), QStringLiteral("Backend unreachable"));
        QVERIFY(page.isOnline()); // the network is there: not "Offline"

        QElapsedTimer back;
        back.start();
        env.backend().comeUp();
        QTRY_COMPARE_WITH_TIMEOUT(page.connectionKind(), POSPage::ConnectionKind::Online, 20000);
        qInfo() << "the backend's return was seen after" << back.elapsed() << "ms";
        QVERIFY(env.backend().count(QStringLiteral("GET"), QStringLiteral("/")) > 0);

        // No network at all is "Offline", whatever the backend did.
        env.setOnline(false);
        QTRY_COMPARE_WITH_TIMEOUT(page.connectionText(), QStringLiteral("Offline"), 20000);
    }

    // The first attempt fails (no answer, or a 5xx); the next placement of
    // the same cart makes no attempt and queues the order under the key of
    // the first, so the pass that sends it later cannot double it.
    void placementWhileUnreachableQueues_data()
    {
        QTest::addColumn<bool>("answerLost");
        QTest::addColumn<int>("createdByFirst");
        QTest::newRow("answer lost") << true << 1;
        QTest::newRow("503") << false << 0;
    }
    void placementWhileUnreachableQueues()
    {
        QFETCH(bool, answerLost);
        QFETCH(int, createdByFirst);
        TestEnv env;
        openSession(env);
        env.backend().honourIdempotencyKeys(kOrders);
        addExampleCart();
        if (answerLost) {
            env.setTimeouts(5000, 300);
            env.backend().queue(QStringLiteral("POST"), kOrders,
                                FakeResponse{.status = 201, .body = "{}", .stall = FakeResponse::Stall::Answer});
            QVERIFY_THROWS_EXCEPTION(HttpError, place());
        } else {
            env.backend().queue(QStringLiteral("POST"), kOrders,
                                FakeResponse{.status = 503, .body = "{}", .headers = {}});
            QVERIFY(!place());
        }
        QVERIFY(ConnectionState::instance().backendUnreachable());
        QCOMPARE(env.backend().created(kOrders).size(), createdByFirst);
        const QString key = queueKeyOf(env.backend().requests(QStringLiteral("POST"), kOrders).value(0));
        QVERIFY(!key.isEmpty());

        env.backend().clearLog();
        MyToast::instance()->clearHistory();
        QVERIFY(place());
        QCOMPARE(env.backend().requests().size(), 0);
        QCOMPARE(env.queuedKeys(), QStringList{key});
        QCOMPARE(cartRows(env), 0);
        QCOMPARE(MyToast::instance()->history(), QStringList{QStringLiteral("Order Created Successfully")});

        TestEnv::wait(OrderModel::fetchDataBG());
        QVERIFY(env.queuedKeys().isEmpty());
        QVERIFY(!ConnectionState::instance().backendUnreachable());
        // One order in all (the log was cleared after the first attempt).
        QCOMPARE(createdByFirst + env.backend().created(kOrders).size(), 1);
    }
};

QTEST_MAIN(TestBackendState)
#include "tst_backendstate.moc"

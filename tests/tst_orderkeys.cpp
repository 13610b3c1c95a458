// Order keys: every send of one order carries the same "Idempotency-Key" —
// retried placements of an unchanged cart (also after the database was
// opened again, as after a restart), the queue's sends, and an online
// attempt whose answer was lost and that was queued afterwards — while a
// changed cart or payment gets a fresh key. With a backend that honours the
// key, such an order is created once however often it is sent.
#include "checkoutfixture.h"
#include "virtualprinter.h"

#include "model/orders/ordermodel.h"
#include "model/orders/orderstore.h"
#include "model/orders/placements.h"
#include "networking/connectionstate.h"
#include "networking/connectionwatch.h"
#include "networking/httpclient.h"
#include "networking/installation.h"
#include "utils/tasks.h"
#include "utils/errors.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace Checkout;

namespace {

const QString kKeyHeader = QStringLiteral("Idempotency-Key");
const QRegularExpression kKeyForm(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"));

// Places the cart, paid in cash; the cash amount is part of the document.
bool place(const QString &cash = QStringLiteral("26.5"))
{
    return TestEnv::wait(OrderModel::placeOrder(PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"),
                                                               cash, 0, 0.0, QStringLiteral("DISCOUNT_BY_PERCENTAGE"),
                                                               QStringLiteral("Cash"), 25.5, 26.5, 1.0}));
}

// Places the cart and swallows a transport failure (an answer that was lost).
void placeLosingTheAnswer()
{
    QVERIFY_THROWS_EXCEPTION(HttpError, place());
}

// The queue keys the orders were sent under; every "Idempotency-Key" is
// this till's device id, "/", and the key.
QStringList sentKeys(TestEnv &env)
{
    QStringList keys;
    const QString device = env.read(QStringLiteral("deviceid"));
    for (const RecordedRequest &request : env.backend().requests(QStringLiteral("POST"), kOrders)) {
        const QString header = request.header(kKeyHeader);
        if (!request.hasHeader(kKeyHeader))
            keys.append(QStringLiteral("(none)"));
        else if (device.isEmpty() || !header.startsWith(device + u'/'))
            keys.append(QStringLiteral("(not this till's: %1)").arg(header));
        else
            keys.append(queueKeyOf(request));
    }
    return keys;
}

int pendingKeys(TestEnv &env)
{
    return env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_orderkey")).value(0).value(0).toInt();
}

// Closes the database; the next call opens it from its file, as a new
// process would.
void reopenDatabase()
{
    DatabaseHelper::instance().closeForTesting();
}

} // namespace

class TestOrderKeys : public QObject
{
    Q_OBJECT

private slots:
    // The first attempt fails in some way; the same cart is placed again,
    // online or (when the device went offline) through the queue. Every
    // send carries the key of the first attempt, and the backend's key rule
    // leaves exactly one order.
    void retriedOrderKeepsItsKey_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("retryOnline");
        QTest::addColumn<int>("createdByFirst");
        for (const bool online : {true, false}) {
            const char *how = online ? "retried online" : "retried offline, sent by the queue";
            QTest::addRow("refused, %s", how) << "refused" << online << 0;
            QTest::addRow("answer lost, %s", how) << "lost" << online << 1;
            QTest::addRow("answer lost and restarted, %s", how) << "lost restart" << online << 1;
        }
    }
    void retriedOrderKeepsItsKey()
    {
        QFETCH(QString, failure);
        QFETCH(bool, retryOnline);
        QFETCH(int, createdByFirst);
        TestEnv env;
        openSession(env, 201);
        env.backend().honourIdempotencyKeys(kOrders);
        addExampleCart();

        if (failure == u"refused") {
            env.backend().queue(QStringLiteral("POST"), kOrders,
                                FakeResponse{.status = 400, .body = "{}", .headers = {}});
            QVERIFY(!place());
        } else {
            // The backend takes the order, but its answer never arrives.
            env.setTimeouts(5000, 300);
            env.backend().queue(QStringLiteral("POST"), kOrders,
                                FakeResponse{.status = 201, .body = "{}", .stall = FakeResponse::Stall::Answer});
            placeLosingTheAnswer();
            if (failure == u"lost restart")
                reopenDatabase();
        }
        QCOMPARE(env.backend().created(kOrders).size(), createdByFirst);
        QCOMPARE(cartRows(env), 2);
        const QString key = sentKeys(env).value(0);
        QVERIFY2(kKeyForm.match(key).hasMatch(), qPrintable(key));

        env.setOnline(retryOnline);
        // A lost answer leaves the backend known unreachable, and placement
        // would queue without trying: the light call sees it back first.
        if (retryOnline) {
            TestEnv::wait(ConnectionWatch::round());
            QVERIFY(!ConnectionState::instance().backendUnreachable());
        }
        QVERIFY(place());
        QCOMPARE(cartRows(env), 0);
        QCOMPARE(pendingKeys(env), 0);
        if (!retryOnline) {
            QCOMPARE(env.queuedKeys(), QStringList{key});
            env.setOnline(true);
            TestEnv::wait(OrderModel::fetchDataBG());
            QVERIFY(env.queuedKeys().isEmpty());
        }

        QCOMPARE(sentKeys(env), (QStringList{key, key}));
        QCOMPARE(env.backend().created(kOrders).size(), 1);
        // The order document is sent as it was, byte for byte.
        const auto posts = env.backend().requests(QStringLiteral("POST"), kOrders);
        QCOMPARE(posts[1].body, posts[0].body);
    }

    // After a refused attempt the cart or the payment changes: the order
    // is another one and gets a fresh key; unchanged, it keeps its key.
    void changedOrderGetsAFreshKey_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("sameKey");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("line added") << "add" << false;
        QTest::newRow("count changed") << "count" << false;
        QTest::newRow("cash amount changed") << "cash" << false;
        // The same document from new cart lines: a new order, not a retry.
        QTest::newRow("cart emptied and filled alike") << "refill" << false;
    }
    void changedOrderGetsAFreshKey()
    {
        QFETCH(QString, change);
        QFETCH(bool, sameKey);
        TestEnv env;
        openSession(env, 400);
        addExampleCart();
        QVERIFY(!place());

        QString cash = QStringLiteral("26.5");
        if (change == u"add") {
            addLines({{13, QStringLiteral("C-1"), QStringLiteral("3"), QStringLiteral("Soup"), QStringLiteral("4"), 1,
                       QStringLiteral("5.0")}});
        } else if (change == u"count") {
            env.sql(QStringLiteral("UPDATE tbl_cart SET cart_productcount = 3 WHERE cart_productid = 11"));
        } else if (change == u"cash") {
            cash = QStringLiteral("30");
        } else if (change == u"refill") {
            TestEnv::wait(DatabaseHelper::instance().truncateCart());
            addExampleCart();
        }
        QVERIFY(!place(cash));

        const QStringList keys = sentKeys(env);
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys[0] == keys[1], sameKey);
        if (change == u"refill") {
            const auto posts = env.backend().requests(QStringLiteral("POST"), kOrders);
            QCOMPARE(posts[1].body, posts[0].body);
        }
    }

    // An order queued after a refused attempt, whose key another order's
    // document holds by then (a clock set back across a restart), takes a
    // fresh key: the queue, the journal and every listener of the
    // placement (the receipt, the kitchen's ticket) know it by that key,
    // and the kitchen's first ticket is this order's.
    void freshQueueKeyReachesTheListeners()
    {
        TestEnv env;
        openSession(env, 400);
        addExampleCart();
        QVERIFY(!place());
        const QString held = sentKeys(env).value(0);
        QVERIFY2(kKeyForm.match(held).hasMatch(), qPrintable(held));
        QVERIFY(TestEnv::wait(OrderStore::instance().putNew(held, R"({"another":"order"})")));

        VirtualPrinter kitchen;
        QVERIFY(kitchen.listen());
        Installation installation = Installation::current();
        installation.kitchenPrinter = kitchen.address();
        Installation::setCurrent(installation);
        env.setOnline(false);
        QStringList told;
        const auto listener = connect(Placements::instance(), &Placements::placed, this,
                                      [&](const OrderAttempt &attempt) { told << attempt.key; });
        const auto disconnect = qScopeGuard([listener] { QObject::disconnect(listener); });
        QVERIFY(place());

        // The other order waits in the queue under the held key; this one
        // after it, under its fresh key.
        const QStringList queued = env.queuedKeys();
        QCOMPARE(queued.size(), 2);
        QCOMPARE(queued[0], held);
        const QString fresh = queued[1];
        QVERIFY(fresh != held);
        QCOMPARE(env.sql(QStringLiteral("SELECT journal_key FROM tbl_journal")), QList<QStringList>{{fresh}});
        QCOMPARE(told, QStringList{fresh});
        // The kitchen's first ticket starts from this order's journal row.
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QTRY_COMPARE(kitchen.jobs().size(), 1);
        QCOMPARE(env.sql(QStringLiteral("SELECT kitchenticket_key, kitchenticket_state FROM tbl_kitchenticket")),
                 (QList<QStringList>{{fresh, QStringLiteral("printed")}}));
    }

    // Each queued order is sent under its own queue key, pass after pass;
    // an order whose answer was lost in a pass is created once.
    void queueSendsCarryTheQueueKeys()
    {
        TestEnv env;
        openSession(env, 201);
        env.backend().honourIdempotencyKeys(kOrders);
        env.setOnline(false);
        addExampleCart();
        QVERIFY(place());
        addLines({{13, QStringLiteral("C-1"), QStringLiteral("3"), QStringLiteral("Soup"), QStringLiteral("4"), 1,
                   QStringLiteral("5.0")}});
        QVERIFY(place());
        const QStringList queued = env.queuedKeys();
        QCOMPARE(queued.size(), 2);
        QVERIFY(queued[0] != queued[1]);

        env.setOnline(true);
        env.setTimeouts(5000, 300);
        env.backend().queue(QStringLiteral("POST"), kOrders,
                            FakeResponse{.status = 201, .body = "{}", .stall = FakeResponse::Stall::Answer});
        QVERIFY_THROWS_EXCEPTION(HttpError, TestEnv::wait(OrderModel::fetchDataBG()));
        QCOMPARE(env.queuedKeys(), queued);
        TestEnv::wait(OrderModel::fetchDataBG());

        QVERIFY(env.queuedKeys().isEmpty());
        QCOMPARE(sentKeys(env), (QStringList{queued[0], queued[0], queued[1]}));
        QCOMPARE(env.backend().created(kOrders).size(), 2);
        QVERIFY(env.backend().requests(QStringLiteral("POST"), kOrders)[1].replayed);
    }

    // A queue row whose key cannot be a header value (a damaged database)
    // is not sent and stays; the orders behind it are sent.
    void unsendableKeyStaysAndTheRestGoes()
    {
        TestEnv env;
        openSession(env, 201);
        env.setOnline(false);
        addExampleCart();
        QVERIFY(place());
        const QString bad = QStringLiteral("2020-01-01 00:00:00.000\r\nX-Injected: 1");
        env.sql(QStringLiteral("UPDATE tbl_datalist SET key = '%1'").arg(bad));
        TestEnv::wait(OrderModel::addData(JsonUtil::parse(R"({"paytype":"Cash"})"), bad));
        addExampleCart();
        QVERIFY(place());

        env.setOnline(true);
        TestEnv::wait(OrderModel::fetchDataBG());

        const auto posts = env.backend().requests(QStringLiteral("POST"), kOrders);
        QCOMPARE(posts.size(), 1);
        QVERIFY(!posts[0].hasHeader(QStringLiteral("X-Injected")));
        QCOMPARE(env.queuedKeys(), QStringList{bad});
    }

    // A header value with a line break is refused before anything is sent.
    void lineBreakInAHeaderIsRefused()
    {
        TestEnv env;
        HttpClient client;
        const HttpHeaders headers = {{QByteArrayLiteral("Idempotency-Key"), QByteArrayLiteral("a\r\nX-Injected: 1")}};
        const QUrl url(env.backend().baseUrl() + kOrders);
        QVERIFY_THROWS_EXCEPTION(HttpError, TestEnv::wait(client.postJson(url, "{}", headers)));
        QCOMPARE(env.backend().requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestOrderKeys)
#include "tst_orderkeys.moc"

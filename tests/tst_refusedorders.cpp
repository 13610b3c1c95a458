// Queued orders the backend refuses for good: set aside by the pass with the
// answer's status and body (the queue's row and document stay as they
// were), no longer sent, counted apart in the selling screen's title bar,
// and retried or removed one at a time from their own screen.
#include "checkoutfixture.h"
#include "posfixture.h"
#include "shellfixture.h"

#include "app/mytoast.h"
#include "model/orders/ordermodel.h"
#include "model/orders/orderstore.h"
#include "model/orders/refusedorders.h"
#include "view/pos/pospage.h"
#include "view/refused/refusedorderspage.h"

#include <QTest>

using namespace Checkout;

namespace {

// Queues one order offline: one cart line of the given product.
QString queueOrder(TestEnv &env, qint64 productId, const QString &price = QStringLiteral("2.5"))
{
    env.setOnline(false);
    addLines({{productId, QStringLiteral("C%1").arg(productId), QStringLiteral("1"), QStringLiteral("P"), price, 2,
               QStringLiteral("0.0")}});
    const bool queued = TestEnv::wait(OrderModel::placeOrder(
        PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("50"), 0, 0.0,
                       QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 5.0, 5.25, 0.25}));
    env.setOnline(true);
    if (!queued)
        qFatal("the order was not queued");
    return env.queuedKeys().constLast();
}

FakeResponse answer(int status, const QByteArray &body = "{}")
{
    return FakeResponse{.status = status, .body = body, .headers = {}};
}

QStringList sentKeys(TestEnv &env)
{
    QStringList keys;
    for (const RecordedRequest &request : env.backend().requests(QStringLiteral("POST"), kOrders))
        keys.append(queueKeyOf(request));
    return keys;
}

QStringList storedKeys()
{
    return TestEnv::wait(OrderStore::instance().keys());
}

// A button by the text it shows (the dialog's standard buttons have no
// accessible name of ours).
QQuickItem *buttonShowing(const Shell::Window &w, const QString &label)
{
    return Shell::find(w.root(), [&](QQuickItem *item) {
        return item->inherits("QQuickAbstractButton") && item->property("text").toString() == label;
    });
}

QStringList refusedKeys()
{
    QStringList keys;
    for (const RefusedOrder &order : TestEnv::wait(RefusedOrders::list()))
        keys.append(order.key);
    return keys;
}

} // namespace

class TestRefusedOrders : public QObject
{
    Q_OBJECT

private slots:
    // What the backend answers decides: a refusal of the order itself sets
    // it aside; a status that says nothing against the order (the token,
    // try later, a redirect, a failing backend) keeps it queued.
    void statusDecides_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("setAside");
        for (const int status : {400, 404, 409, 410, 413, 422, 451})
            QTest::addRow("%d", status) << status << true;
        for (const int status : {401, 403, 408, 429, 202, 302, 500, 502, 503})
            QTest::addRow("%d", status) << status << false;
    }
    void statusDecides()
    {
        QFETCH(int, status);
        QFETCH(bool, setAside);
        TestEnv env;
        openSession(env);
        const QString key = queueOrder(env, 1);
        const QByteArray body = R"({"detail":"invoice_number: already used"})";
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(status, body));

        TestEnv::wait(OrderModel::fetchData());

        // Either way the order keeps its queue row and its document.
        QCOMPARE(env.queuedKeys(), QStringList{key});
        QCOMPARE(storedKeys(), QStringList{key});
        const QList<RefusedOrder> refused = TestEnv::wait(RefusedOrders::list());
        QCOMPARE(refused.size(), setAside ? 1 : 0);
        QCOMPARE(TestEnv::wait(RefusedOrders::count()), setAside ? 1 : 0);
        if (setAside) {
            QCOMPARE(refused[0].key, key);
            QCOMPARE(refused[0].status, status);
            QCOMPARE(refused[0].body, body);
            QCOMPARE(refused[0].document, env.backend().requests(QStringLiteral("POST"), kOrders)[0].body);
        }

        // The next pass sends it again only when it was kept queued.
        env.backend().clearLog();
        TestEnv::wait(OrderModel::fetchData());
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kOrders), setAside ? 0 : 1);
        QCOMPARE(env.queuedKeys().isEmpty(), !setAside);
    }

    // An order set aside holds up nothing: the orders around it go, later
    // passes leave it out, and "Retry" queues it again under its key, in its
    // place, so the backend's key rule still sees one order.
    void retryQueuesItAgainUnderItsKey()
    {
        TestEnv env;
        openSession(env);
        env.backend().honourIdempotencyKeys(kOrders);
        const QString first = queueOrder(env, 1);
        const QString refused = queueOrder(env, 2);
        const QString third = queueOrder(env, 3);
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(201));
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(422, R"({"detail":"bad"})"));

        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(sentKeys(env), (QStringList{first, refused, third}));
        QCOMPARE(env.queuedKeys(), QStringList{refused});
        QCOMPARE(refusedKeys(), QStringList{refused});

        qsizetype created = env.backend().created(kOrders).size();
        env.backend().clearLog();
        const QString fourth = queueOrder(env, 4);
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(sentKeys(env), QStringList{fourth});
        QCOMPARE(env.queuedKeys(), QStringList{refused});

        TestEnv::wait(RefusedOrders::retry(refused));
        QVERIFY(refusedKeys().isEmpty());
        QCOMPARE(env.queuedKeys(), QStringList{refused});
        created += env.backend().created(kOrders).size();
        env.backend().clearLog();
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(sentKeys(env), QStringList{refused});
        QVERIFY(env.queuedKeys().isEmpty());
        QVERIFY(storedKeys().isEmpty());
        QCOMPARE(created + env.backend().created(kOrders).size(), 4);
    }

    // "Remove" takes one order away for good (row, document, refusal);
    // "Remove All Orders" forgets the refusals with the orders.
    void removeOneThenAll()
    {
        TestEnv env;
        openSession(env);
        const QString a = queueOrder(env, 1);
        const QString b = queueOrder(env, 2);
        const QString waiting = queueOrder(env, 3);
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(400));
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(409));
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(503));
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(refusedKeys(), (QStringList{a, b}));

        TestEnv::wait(RefusedOrders::remove(a));
        QCOMPARE(refusedKeys(), QStringList{b});
        QCOMPARE(env.queuedKeys(), (QStringList{b, waiting}));
        QCOMPARE(storedKeys(), (QStringList{b, waiting}));

        TestEnv::wait(OrderModel::removeAllOrder());
        QVERIFY(env.queuedKeys().isEmpty());
        QVERIFY(storedKeys().isEmpty());
        QCOMPARE(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_refusal")).value(0).value(0).toInt(), 0);
    }

    // The selling screen counts refused orders apart from those waiting,
    // and follows a pass that sets one aside without being asked.
    void titleBarCountsThemApart()
    {
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        queueOrder(env, 2);
        queueOrder(env, 3);
        env.backend().on(QStringLiteral("POST"), kOrders, answer(503));
        env.backend().on(QStringLiteral("GET"), QStringLiteral("/"), answer(503)); // the watch's light call
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(422));
        MyApp app(/*deferStart=*/true);
        POSPage page(app);
        TestEnv::wait(page.countQueue());
        QCOMPARE(page.queuedOrders(), 3);
        QCOMPARE(page.refusedText(), QString());

        TestEnv::wait(OrderModel::fetchDataBG());
        QTRY_COMPARE(page.refusedOrders(), 1);
        QCOMPARE(page.queuedOrders(), 2);
        QCOMPARE(page.refusedText(), QStringLiteral("1 order refused"));
        QVERIFY(page.connectionText().endsWith(QStringLiteral("2 orders waiting")));

        env.backend().queue(QStringLiteral("POST"), kOrders, answer(400));
        TestEnv::wait(OrderModel::fetchDataBG());
        QTRY_COMPARE(page.refusedOrders(), 2);
        QCOMPARE(page.refusedText(), QStringLiteral("2 orders refused"));
        QCOMPARE(page.connectionText(), QStringLiteral("Backend unreachable \u00b7 1 order waiting"));
    }

    // On the real shell: the title bar's count opens the refused orders;
    // each card shows the order's lines, total and the answer as plain
    // text; "Remove" asks "Are You Sure ?" (Cancel keeps the order), and
    // "Retry" sends it again.
    void screen()
    {
        TestEnv env;
        openSession(env);
        env.setOnline(false);
        PosFixture::seed({PosFixture::productRow(1, QStringLiteral("Falafel <b>wrap</b>"), QStringLiteral("2.5"),
                                                 QStringLiteral("1"))});
        env.backend().on(QStringLiteral("GET"), QStringLiteral("/media/p.jpg"), FakeResponse::png(Qt::red, 8));
        const QString kept = queueOrder(env, 1);
        const QString removed = queueOrder(env, 7, QStringLiteral("4"));
        env.backend().on(QStringLiteral("POST"), kOrders, answer(422, R"({"detail":"<i>bad</i> order"})"));
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(refusedKeys(), (QStringList{kept, removed}));

        MyApp app(/*deferStart=*/true);
        auto *pos = new POSPage(app);
        app.stack().clearAndShow(pos);
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        TestEnv::wait(pos->countQueue());
        QQuickItem *count = nullptr;
        QTRY_VERIFY((count = w.button(QStringLiteral("2 orders refused"))));
        w.tap(count);
        QTRY_VERIFY(qobject_cast<RefusedOrdersPage *>(app.stack().top()));
        auto *page = qobject_cast<RefusedOrdersPage *>(app.stack().top());
        QVERIFY(w.settle());
        QTRY_COMPARE(page->orders()->rowCount(), 2);

        QTRY_VERIFY(w.text(QStringLiteral("2 \u00d7 Falafel <b>wrap</b>   5.00 AED")));
        QVERIFY(w.text(QStringLiteral("2 \u00d7 C7   8.00 AED")));
        QVERIFY(w.text(QStringLiteral("Total: 5.25 AED")));
        QVERIFY(w.text(QStringLiteral("Queued %1").arg(kept.left(19))));
        const QStringList texts = w.renderedTexts();
        QCOMPARE(texts.count(QStringLiteral("Refused with status 422")), 2);
        QCOMPARE(texts.count(QStringLiteral("{\"detail\":\"<i>bad</i> order\"}")), 2);
        for (const char *name : {"refusedLine", "refusalAnswer"})
            QCOMPARE(w.named(QString::fromLatin1(name))->property("textFormat").toInt(), int(Qt::PlainText));

        // Remove the second one: Cancel first, then OK.
        QList<QQuickItem *> removes;
        Shell::findAll(
            w.root(), [](QQuickItem *item) { return item->objectName() == u"removeButton"; }, removes);
        QCOMPARE(removes.size(), 2);
        w.tap(removes[1]);
        QTRY_VERIFY(w.text(QStringLiteral("This order will be removed permanently.")));
        QVERIFY(w.text(QStringLiteral("Are You Sure ?")));
        QQuickItem *cancel = nullptr;
        QTRY_VERIFY((cancel = buttonShowing(w, QStringLiteral("Cancel"))));
        w.tap(cancel);
        QTRY_COMPARE(page->confirmingRemoval(), -1);
        QCOMPARE(refusedKeys(), (QStringList{kept, removed}));
        QTRY_VERIFY(!w.text(QStringLiteral("This order will be removed permanently.")));
        w.tap(removes[1]);
        QTRY_COMPARE(page->confirmingRemoval(), 1);
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = buttonShowing(w, QStringLiteral("OK"))));
        w.tap(ok);
        QTRY_COMPARE(page->orders()->rowCount(), 1);
        QCOMPARE(refusedKeys(), QStringList{kept});
        QCOMPARE(env.queuedKeys(), QStringList{kept});

        // Retry: the backend takes it now.
        env.setOnline(true);
        env.backend().on(QStringLiteral("POST"), kOrders, answer(201));
        env.backend().clearLog();
        QTRY_VERIFY(!w.text(QStringLiteral("This order will be removed permanently.")));
        QQuickItem *retry = w.button(QStringLiteral("Retry"));
        QVERIFY(retry);
        w.tap(retry);
        QTRY_VERIFY(env.queuedKeys().isEmpty());
        QCOMPARE(sentKeys(env), QStringList{kept});
        QTRY_VERIFY(w.text(QStringLiteral("No Refused Orders")));
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }
};

QTEST_MAIN(TestRefusedOrders)
#include "tst_refusedorders.moc"

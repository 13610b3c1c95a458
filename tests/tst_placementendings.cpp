// Every way a placement started on the payment screen can end shows the
// cashier something, on the client's own window, within the bounds of the
// calls it made: the result screen, the form's panel for an order without
// an answer, or a toast over the payment screen that stays. "Validate And
// Pay" is tapped as a cashier taps it, and what is drawn is read back.
#include "checkoutfixture.h"
#include "shellfixture.h"

#include "database/dbthread.h"
#include "networking/connectionstate.h"
#include "view/checkout/proceedorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

using namespace Checkout;

namespace {

const QString kPlaced = QStringLiteral("Order Placed");
const QString kFailed = QStringLiteral("Something went wrong");
const QString kNoAnswer = QStringLiteral("No answer from the backend: the order may not have been placed");
const QString kPay = QStringLiteral("Validate And Pay 26.50 AED");

// Makes the placement end the way 'ending' names.
void prepare(const QString &ending, TestEnv &env)
{
    FakeBackend &backend = env.backend();
    if (ending == u"offline") {
        env.setOnline(false);
    } else if (ending == u"backend unreachable") {
        ConnectionState::instance().recordBackend(false);
    } else if (ending == u"lookup refused") {
        backend.goDown();
    } else if (ending == u"session closed") {
        backend.onJson(QStringLiteral("GET"), kSession, 200, {{"id", 42}, {"is_closed", true}});
    } else if (ending == u"lookup not found") {
        backend.onJson(QStringLiteral("GET"), kSession, 404, {{"detail", "Not found."}});
    } else if (ending == u"refused") {
        backend.onJson(QStringLiteral("POST"), kOrders, 400, {{"detail", "bad order"}});
    } else if (ending == u"route missing") {
        backend.on(
            QStringLiteral("POST"), kOrders,
            FakeResponse{.status = 404, .body = "<h1>Not Found</h1>", .contentType = "text/html; charset=utf-8"});
    } else if (ending == u"no answer") {
        backend.on(QStringLiteral("POST"), kOrders, FakeResponse{.status = 201, .stall = FakeResponse::Stall::Answer});
    } else if (ending == u"server error") {
        backend.onJson(QStringLiteral("POST"), kOrders, 503, {{"detail", "busy"}});
    } else if (ending == u"disk full") {
        // The database cannot grow: the order's key has no room.
        const auto limit = [](SqlConnection &c) {
            auto count = c.exec(QStringLiteral("PRAGMA page_count"));
            count.next();
            const qint64 pages = count.value(0).toLongLong();
            count.finish();
            c.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        };
        DbThread::instance().runBlocking(limit);
    } else if (ending == u"order store unreadable") {
        // Offline, the order goes to a store whose file gives a read error.
        env.setOnline(false);
        QFile::link(QStringLiteral("/proc/self/mem"), env.dataDir() + QStringLiteral("/order.json"));
    } else if (ending == u"order store cannot be opened") {
        env.setOnline(false);
        QDir().mkdir(env.dataDir() + QStringLiteral("/order.json"));
    }
}

void undo(const QString &ending, TestEnv &env)
{
    if (ending == u"lookup refused")
        env.backend().comeUp();
    if (ending == u"disk full") {
        const auto unlimit = [](SqlConnection &c) { c.exec(QStringLiteral("PRAGMA max_page_count = 1073741823")); };
        DbThread::instance().runBlocking(unlimit);
    }
}

} // namespace

class TestPlacementEndings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void endings_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("screen");
        const QString created = QStringLiteral("Order Created Successfully");
        // clang-format off
        QTest::newRow("accepted") << "accepted" << created << kPlaced;
        QTest::newRow("queued offline") << "offline" << created << kPlaced;
        QTest::newRow("queued, backend known unreachable") << "backend unreachable" << created << kPlaced;
        QTest::newRow("queued, session lookup refused") << "lookup refused" << created << kPlaced;
        QTest::newRow("refused, session closed") << "session closed" << "No Pos session found" << kFailed;
        QTest::newRow("refused, session lookup 404") << "lookup not found" << "No Pos session found" << kFailed;
        QTest::newRow("refused by the backend") << "refused" << "Order Creation fail" << kFailed;
        QTest::newRow("refused, order address missing") << "route missing" << "The backend's order address was not found" << kFailed;
        QTest::newRow("unknown, no answer") << "no answer" << "" << kNoAnswer;
        QTest::newRow("unknown, server error") << "server error" << "Order Creation fail" << kNoAnswer;
        QTest::newRow("local failure, disk full") << "disk full" << "Order not placed: the disk is full" << kPay;
        QTest::newRow("local failure, order store unreadable") << "order store unreadable" << "Order not placed: the device cannot save its data" << kPay;
        QTest::newRow("local failure, order store cannot be opened") << "order store cannot be opened" << "Order not placed: the device cannot save its data" << kPay;
        // clang-format on
    }
    void endings()
    {
        QFETCH(QString, ending);
        QFETCH(QString, toast);
        QFETCH(QString, screen);
        TestEnv env;
        env.setTimeouts(2000, 500);
        openSession(env);
        env.backend().on(QStringLiteral("GET"), kCustomers, 200, "[]");
        env.backend().on(QStringLiteral("GET"), kDrivers, 200, "[]");
        addExampleCart();
        MyApp app;
        app.stack().clearAndShow(new ProceedOrder(app));
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        QQuickItem *pay = nullptr;
        QTRY_VERIFY((pay = w.button(kPay)));
        prepare(ending, env);

        QElapsedTimer waited;
        waited.start();
        w.tap(pay);
        QString drawnToast;
        if (!toast.isEmpty()) {
            QQuickItem *shown = nullptr;
            QTRY_VERIFY((shown = w.named(QStringLiteral("toastText"))));
            QTRY_COMPARE((drawnToast = Shell::rendered(shown)), toast);
        }
        QTRY_VERIFY(w.text(screen));
        const qint64 ms = waited.elapsed();
        QVERIFY(Shell::rendered(w.text(screen)) == screen);
        if (toast.isEmpty()) {
            QTest::qWait(300);
            QVERIFY(!w.named(QStringLiteral("toastText")));
        }
        qInfo().noquote() << QStringLiteral("%1: the cashier saw \"%2\"%3 after %4 ms")
                                 .arg(ending, screen,
                                      toast.isEmpty() ? QString() : QStringLiteral(" and \"%1\"").arg(toast))
                                 .arg(ms);
        undo(ending, env);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }
};

QTEST_MAIN(TestPlacementEndings)
#include "tst_placementendings.moc"

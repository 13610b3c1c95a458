// The selling screen on the client's own window, offscreen, while long work
// runs: "Sync Orders" shows the orders sent of the orders queued, "Update
// Products" and the completed-orders refresh show that they run; each line
// is drawn as written, readable through accessibility, and goes away when
// the work ends, also when the backend stalls until the idle timeout.
#include "accessfixture.h"
#include "checkoutfixture.h"
#include "shellfixture.h"

#include "model/orders/ordermodel.h"
#include "view/pos/pospage.h"

#include <QAccessible>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

const QString kCompleted = QStringLiteral("/orders/app/api/completed");

// 'count' orders in the queue, as an offline placement leaves them.
void queueOrders(int count)
{
    TestEnv::wait(OrderModel::createDataList());
    for (int n = 1; n <= count; ++n) {
        const QString key = QStringLiteral("2024-05-10 12:00:0%1.000").arg(n);
        TestEnv::wait(OrderModel::addData(Json{{"order", n}}, key));
        TestEnv::wait(
            DatabaseHelper::instance().insertTable({{QStringLiteral("key"), key}}, QStringLiteral("tbl_datalist")));
    }
}

// Taps an entry of the screen's menu.
void choose(Shell::Window &w, POSPage &page, const QString &entry)
{
    page.setMenuOpen(true);
    QQuickItem *button = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((button = w.button(entry)), 20000); // a loaded machine opens menus slowly
    QVERIFY(Popups::waitSettled(w.window));                      // the menu has finished opening
    w.tap(button);
}

} // namespace

class TestProgressView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void lineWhileWorkRuns_data()
    {
        // clang-format off
        QTest::addColumn<QString>("work");      // "sync", "update" or "completed"
        QTest::addColumn<bool>("stalls");
        QTest::addColumn<QString>("line");      // objectName of the work's line
        QTest::addColumn<QStringList>("texts"); // shown one after another
        const QString sending = QStringLiteral("Sending orders: %1 of %2 sent");
        QTest::newRow("Sync Orders") << "sync" << false << "sendingProgress"
                                     << QStringList{sending.arg(0).arg(3), sending.arg(1).arg(3), sending.arg(2).arg(3)};
        QTest::newRow("Sync Orders, backend stalls") << "sync" << true << "sendingProgress"
                                                     << QStringList{sending.arg(0).arg(3)};
        QTest::newRow("Update Products") << "update" << false << "catalogueProgress"
                                         << QStringList{QStringLiteral("Updating products")};
        QTest::newRow("Update Products, backend stalls") << "update" << true << "catalogueProgress"
                                                         << QStringList{QStringLiteral("Updating products")};
        QTest::newRow("completed orders at opening") << "completed" << false << "completedProgress"
                                                     << QStringList{QStringLiteral("Refreshing completed orders")};
        QTest::newRow("completed orders, backend stalls") << "completed" << true << "completedProgress"
                                                          << QStringList{QStringLiteral("Refreshing completed orders")};
        // clang-format on
    }
    void lineWhileWorkRuns()
    {
        QFETCH(QString, work);
        QFETCH(bool, stalls);
        QFETCH(QString, line);
        QFETCH(QStringList, texts);
        TestEnv env;
        FakeBackend &backend = env.backend();
        Access::scriptHappyBackend(backend);
        Checkout::openSession(env);
        backend.on(QStringLiteral("GET"), kCompleted, 200, "[]");
        env.setTimeouts(5000, 1000);
        // The call the work waits for: slow, or never answered.
        const FakeResponse slow = stalls ? FakeResponse{.status = 200, .stall = FakeResponse::Stall::Answer}
                                         : FakeResponse{.status = 200, .body = "[]", .delayMs = 700, .headers = {}};
        if (work == u"sync") {
            queueOrders(3);
            for (int n = 0; n < 3; ++n)
                backend.queue(QStringLiteral("POST"), Checkout::kOrders, slow);
            env.setOnline(false); // the opening's own pass sends nothing
        } else if (work == u"update") {
            FakeResponse settings = slow;
            settings.body = QByteArray::fromStdString(Access::settings().dump());
            backend.queue(QStringLiteral("GET"), Access::kSettings, settings);
        } else {
            backend.queue(QStringLiteral("GET"), kCompleted, slow);
        }

        MyApp app;
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        if (work != u"completed") {
            QTRY_VERIFY(!w.named(QStringLiteral("completedProgress")));
            QTRY_VERIFY(!w.named(QStringLiteral("sendingProgress")));
            env.setOnline(true);
            choose(w, *page, work == u"sync" ? QStringLiteral("Sync Orders") : QStringLiteral("Update Products"));
        }

        for (const QString &text : texts) {
            QQuickItem *shown = nullptr;
            QTRY_VERIFY2(
                (shown = w.named(line)) && Shell::accessibleName(shown) == text,
                qPrintable(QStringLiteral("\"%1\" not shown, see: %2").arg(text, w.renderedTexts().join(u'|'))));
            QVERIFY(w.renderedTexts().contains(text)); // drawn as written, not cut
            QAccessibleInterface *access = QAccessible::queryAccessibleInterface(shown);
            QVERIFY(access);
            QCOMPARE(access->text(QAccessible::Name), text);
            // Under the title bar, across the screen.
            QVERIFY(shown->mapToScene({0, 0}).y() >= 56);
            QCOMPARE(shown->width(), w.window->width());
            QQuickItem *bar = Shell::find(shown, [](QQuickItem *item) { return item->objectName() == u"workBar"; });
            QVERIFY(bar);
            QAccessibleInterface *barAccess = QAccessible::queryAccessibleInterface(bar);
            QVERIFY(barAccess);
            QCOMPARE(barAccess->role(), QAccessible::ProgressBar);
            QCOMPARE(barAccess->text(QAccessible::Name), text);
            if (work == u"sync") {
                // The bar is filled by the count (Qt Quick gives a progress
                // bar no accessible value: the name carries the figures).
                QCOMPARE(bar->property("value").toInt(), int(texts.indexOf(text)));
                QCOMPARE(bar->property("to").toInt(), 3);
            } else {
                QVERIFY(bar->property("indeterminate").toBool());
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w.named(line), 10000);
        QTRY_VERIFY(!w.named(QStringLiteral("work"))->height()); // the layout settles at its next polish
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }
};

QTEST_MAIN(TestProgressView)
#include "tst_progressview.moc"

// The title-bar app menu: "Sync Data" and "Logout", online and offline.
#include "accessfixture.h"
#include "testenv.h"

#include "app/appmenu.h"
#include "escposreader.h"
#include "virtualprinter.h"
#include "networking/installation.h"
#include "app/myapp.h"
#include "app/splashscreen.h"
#include "database/databasehelper.h"
#include "model/access/passwordverifier.h"
#include "utils/clock.h"
#include "view/login/loginpage.h"
#include "view/pinlock/pinlock.h"

#include <QScopeGuard>
#include <QTest>

using namespace Access;

namespace {

// A screen after login that carries the menu.
class HostScreen : public Screen
{
public:
    explicit HostScreen(MyApp &app)
        : Screen(app)
    {
    }
    [[nodiscard]] QUrl view() const override { return {}; }
};

// Leaves one row in tbl_cart, with a product count of 2, so that a later count of 0 proves the
// cart was emptied.
void fillCart()
{
    TestEnv::wait(DatabaseHelper::instance().insertCart({{"cart_productid", 1},
                                                         {"cart_productname", "P"},
                                                         {"cart_productprice", "1"},
                                                         {"cart_productimage", "i"},
                                                         {"cart_productcount", 2},
                                                         {"cart_productTax", "5"}}));
}

qint64 rows(const char *table)
{
    return TestEnv::wait(DatabaseHelper::instance().countRows(QString::fromLatin1(table)));
}

} // namespace

class TestAppMenu : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, a failed one too, so a fixed time does not reach the next.
    void cleanup() { Clock::setForTesting({}); }

    // "Open Drawer" is offered only with a drawer on a receipt printer; it
    // sends the pulse alone and closes the menu.
    void openDrawer()
    {
        TestEnv env;
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        const Installation original = Installation::current();
        const auto restore = qScopeGuard([&] { Installation::setCurrent(original); });
        QVERIFY(!AppMenu::hasDrawer());
        Installation installation = original;
        installation.cashDrawer = 2;
        Installation::setCurrent(installation);
        QVERIFY(!AppMenu::hasDrawer()); // no receipt printer to pulse it
        installation.receiptPrinter = printer.address();
        Installation::setCurrent(installation);
        QVERIFY(AppMenu::hasDrawer());

        MyApp app;
        auto *screen = new HostScreen(app);
        app.stack().clearAndShow(screen);
        AppMenu menu(app, screen);
        menu.setOpen(true);
        QTest::ignoreMessage(QtInfoMsg, "cash drawer opened with no sale by cashier1");
        menu.openDrawer();
        QTRY_VERIFY(!menu.isOpen());
        QTRY_COMPARE(printer.jobs().size(), 1);
        const EscPosPrintout printout = EscPosReader::read(printer.jobs().first());
        QCOMPARE(printout.drawerPins, QList<int>{2});
        QVERIFY(printout.lines.isEmpty());
        QCOMPARE(printout.cuts, 0);
        // A no sale of the till's journal, with the cashier.
        QCOMPARE(env.sql(QStringLiteral("SELECT journalcash_kind, journalcash_cashier, journalcash_amount FROM "
                                        "tbl_journalcash")),
                 (QList<QStringList>{{"nosale", "cashier1", "0"}}));
    }

    void syncOnlineRefreshesAndCloses()
    {
        TestEnv env;
        // Outlet 2 instead of the default 1, so the query check at the end proves that the stored
        // value is sent.
        env.storeCompany(QStringLiteral("2"));
        scriptHappyBackend(env.backend());
        // Set after scriptHappyBackend() to take the place of its group answer. The 200 ms delay
        // keeps the refresh going past the check at 100 ms below, where the menu must still be
        // open.
        env.backend().on(
            QStringLiteral("GET"), kGroups,
            FakeResponse{
                .status = 200, .body = QByteArray::fromStdString(groups().dump()), .delayMs = 200, .headers = {}});
        fillCart();
        MyApp app;
        auto *screen = new HostScreen(app);
        app.stack().clearAndShow(screen);
        AppMenu menu(app, screen);
        menu.setOpen(true);
        menu.syncData();
        QTest::qWait(100);
        QVERIFY(menu.isOpen()); // still refreshing
        QTRY_VERIFY(!menu.isOpen());
        QCOMPARE(rows("tbl_cart"), 0);
        QCOMPARE(rows("tbl_product"), 3);
        QCOMPARE(rows("tbl_group"), 2);
        QCOMPARE(env.read("outletname"), QStringLiteral("Main Street"));
        QCOMPARE(env.backend().requests(QStringLiteral("GET"), kSettings).constFirst().queryValue("outlet"),
                 QStringLiteral("2"));
        QCOMPARE(app.stack().top(), screen);
    }

    void syncOfflineOutsideHours()
    {
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("opentime"), QStringLiteral("09:00:00"));
        env.store(QStringLiteral("closetime"), QStringLiteral("17:00:00"));
        // 18:00 is an hour past closetime, which leads to the closed-session toast; the cart is
        // emptied all the same.
        Clock::setForTesting([] { return QDateTime(QDate(2024, 5, 10), QTime(18, 0)); });
        env.setOnline(false);
        fillCart();
        MyApp app;
        auto *screen = new HostScreen(app);
        app.stack().clearAndShow(screen);
        AppMenu menu(app, screen);
        menu.setOpen(true);
        TestEnv::wait(menu.runSyncData());
        QVERIFY(!menu.isOpen());
        QCOMPARE(rows("tbl_cart"), 0);
        QCOMPARE(env.toasts(), QStringList{"POS session is closed"});
    }

    // A failed settings download ends the action: the cart is already
    // empty, nothing is said, the menu stays open.
    void syncFailureLeavesMenuOpen()
    {
        TestEnv env;
        env.storeCompany();
        scriptHappyBackend(env.backend());
        env.backend().on(QStringLiteral("GET"), kSettings, 500, "");
        fillCart();
        MyApp app;
        auto *screen = new HostScreen(app);
        app.stack().clearAndShow(screen);
        AppMenu menu(app, screen);
        menu.setOpen(true);
        menu.syncData();
        // Waits for the request first, then gives the menu 200 ms to close: checked at once, an
        // open menu would prove nothing.
        QTRY_COMPARE(env.backend().count(QStringLiteral("GET"), kSettings), 1);
        QTest::qWait(200);
        QVERIFY(menu.isOpen());
        QCOMPARE(rows("tbl_cart"), 0);
        QCOMPARE(env.toasts(), QStringList{});
    }

    void logoutOnlineLeadsToLogin()
    {
        TestEnv env;
        env.storeCompany();
        scriptHappyBackend(env.backend());
        // Logout has to remove the token, username and password, and keep the company's url, key
        // and outlet as well as the footer.
        env.store(QStringLiteral("token"), QStringLiteral("tok-1"));
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        env.store(QStringLiteral("password"), PasswordVerifier::createNow(QStringLiteral("pw")));
        env.store(QStringLiteral("footer"), QStringLiteral("Thanks"));
        MyApp app;
        auto *screen = new HostScreen(app);
        app.stack().clearAndShow(screen);
        auto *menu = new AppMenu(app, screen);
        menu->setOpen(true);
        TestEnv::wait(menu->runLogout());
        // The splash screen is on top as soon as the task ends and moves on to the login page
        // later, hence the polling. A depth of 1 shows that the old screen is not left underneath.
        QVERIFY(app.stack().topAs<SplashScreen>());
        QCOMPARE(app.stack().depth(), 1);
        QTRY_VERIFY(app.stack().topAs<LoginPage>());
        // A removed key reads as an empty string.
        QCOMPARE(env.read("token"), QString());
        QCOMPARE(env.read("username"), QString());
        QCOMPARE(env.read("password"), QString());
        QCOMPARE(env.read("url"), env.backend().hostPort());
        QCOMPARE(env.read("key"), QStringLiteral("DEMO"));
        QCOMPARE(env.read("outlet"), QStringLiteral("1"));
        QCOMPARE(env.read("footer"), QStringLiteral("Thanks"));
        QCOMPARE(env.toasts(), QStringList{});
    }

    void logoutOfflineLeadsBackToPinLock()
    {
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("token"), QStringLiteral("tok-1"));
        env.store(QStringLiteral("opentime"), QStringLiteral("00:00:00"));
        env.store(QStringLiteral("closetime"), QStringLiteral("23:59:59"));
        // Noon lies within the stored hours, so the closed-session case of the sync test cannot
        // come into play.
        Clock::setForTesting([] { return QDateTime(QDate(2024, 5, 10), QTime(12, 0)); });
        env.setOnline(false);
        MyApp app;
        auto *screen = new HostScreen(app);
        app.stack().clearAndShow(screen);
        auto *menu = new AppMenu(app, screen);
        TestEnv::wait(menu->runLogout());
        QCOMPARE(env.toasts(), QStringList{"Please Check Internet Connection"});
        QTRY_VERIFY(app.stack().topAs<PinLock>());
        QCOMPARE(app.stack().depth(), 1);
        // Unlike the online logout, this one keeps the token.
        QCOMPARE(env.read("token"), QStringLiteral("tok-1"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestAppMenu)
#include "tst_appmenu.moc"

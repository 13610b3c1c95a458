// The first-route decision of the start screen, every branch.
#include "accessfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/splashscreen.h"
#include "utils/clock.h"
#include "view/apipage/apipage.h"
#include "view/login/loginpage.h"
#include "view/outlet/outletpage.h"
#include "view/pinlock/pinlock.h"

#include <QTest>

using namespace Access;

// Runs the start screen's decision and checks which page ends up on top of the stack, how deep the
// stack is, which requests went out and which toasts appeared. Each test fills its TestEnv with
// stored values before it builds MyApp, since those values and the online state steer the route.
// Most tests then go through decide(), while two leave it to the splash to start by itself. Pages
// that follow later, such as the PIN lock after the login page, are polled for.
class TestFirstRoute : public QObject
{
    Q_OBJECT

    // A fresh start screen, with its decision run to its end. The
    // application holds its start back, so only this run decides.
    static SplashScreen *decide(MyApp &app)
    {
        auto *splash = new SplashScreen(app);
        app.stack().clearAndShow(splash);
        // Once this returns the route is chosen, so callers may check the top page without
        // polling.
        TestEnv::wait(splash->checkLogin());
        return splash;
    }

private slots:
    // Runs after each row, even one that failed, so the fixed time of the opening-hours test
    // cannot reach a later test.
    void cleanup() { Clock::setForTesting({}); }

    void freshInstallShowsCompanyCode_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }
    void freshInstallShowsCompanyCode()
    {
        QFETCH(bool, online);
        TestEnv env;
        env.setOnline(online);
        MyApp app(/*deferStart=*/true);
        decide(app);
        QVERIFY(app.stack().topAs<ApiPage>());
        QCOMPARE(app.stack().depth(), 1);
        // Holds for the online row too: with no url stored, the choice is made without asking the
        // backend.
        QCOMPARE(env.backend().requests().size(), 0);
    }

    void noOutletOnlineShowsOutlets()
    {
        TestEnv env;
        env.store(QStringLiteral("url"), env.backend().hostPort());
        MyApp app(/*deferStart=*/true);
        decide(app);
        QVERIFY(app.stack().topAs<OutletPage>());
        QCOMPARE(app.stack().depth(), 1);
    }

    void noOutletOfflineStaysOnSplash()
    {
        TestEnv env;
        env.store(QStringLiteral("url"), env.backend().hostPort());
        env.setOnline(false);
        MyApp app(/*deferStart=*/true);
        SplashScreen *splash = decide(app);
        // Leaves time for a page that would come late; an immediate check could pass too early.
        QTest::qWait(50);
        QCOMPARE(app.stack().top(), splash);
        QCOMPARE(app.stack().depth(), 1);
    }

    void noTokenShowsLoginWithoutDownload()
    {
        TestEnv env;
        env.storeCompany();
        // The downloads would succeed if asked for, so the zero requests below come from the
        // decision and not from a failure.
        scriptHappyBackend(env.backend());
        MyApp app(/*deferStart=*/true);
        decide(app);
        QVERIFY(app.stack().topAs<LoginPage>());
        QTest::qWait(50);
        QVERIFY(app.stack().topAs<LoginPage>());
        QCOMPARE(env.backend().requests().size(), 0);
    }

    // With a token the outlet is refreshed first; the login screen then
    // forwards to the PIN lock.
    void tokenOnlineRefreshesThenPinLock()
    {
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("token"), QStringLiteral("tok-1"));
        scriptHappyBackend(env.backend());
        // Set after the happy script so that groups take 300 ms, which keeps the refresh busy
        // during the check at 150 ms.
        env.backend().on(
            QStringLiteral("GET"), kGroups,
            FakeResponse{
                .status = 200, .body = QByteArray::fromStdString(groups().dump()), .delayMs = 300, .headers = {}});
        MyApp app;
        // There is no checkLogin() call here: the splash has to start the decision itself.
        auto *splash = new SplashScreen(app);
        app.stack().clearAndShow(splash);
        QTest::qWait(150);
        QCOMPARE(app.stack().top(), splash); // still refreshing
        QTRY_VERIFY(app.stack().topAs<PinLock>());
        QCOMPARE(app.stack().depth(), 1);
        QCOMPARE(env.sql("SELECT COUNT(*) FROM tbl_group"), (QList<QStringList>{{"2"}}));
        QCOMPARE(env.read("outletname"), QStringLiteral("Main Street"));
    }

    void failingSettingsDownloadStillShowsLogin()
    {
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("token"), QStringLiteral("tok-1"));
        scriptHappyBackend(env.backend());
        env.backend().on(QStringLiteral("GET"), kSettings, 401, R"({"detail":"Invalid token."})");
        MyApp app(/*deferStart=*/true);
        decide(app);
        QVERIFY(app.stack().topAs<LoginPage>());
        QTRY_VERIFY(app.stack().topAs<PinLock>());
        // The refused settings stay silent and end the refresh before the products are asked for.
        QCOMPARE(env.toasts(), QStringList{});
        QCOMPARE(env.backend().count(QStringLiteral("GET"), kProducts), 0);
    }

    // Offline with an outlet: the login screen at once; the opening-hours
    // check runs beside it and may say the outlet is closed.
    void offlineWithOutletShowsLoginAndChecksHours_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QStringList>("toasts");
        // The stored hours are 09:00 to 23:00, so 03:00 and 23:30 fall outside and 12:00 inside.
        QTest::newRow("closed, no token") << "" << QTime(3, 0) << QStringList{"POS session is closed"};
        QTest::newRow("open, no token") << "" << QTime(12, 0) << QStringList{};
        QTest::newRow("closed, token") << "tok-1" << QTime(23, 30) << QStringList{"POS session is closed"};
    }
    void offlineWithOutletShowsLoginAndChecksHours()
    {
        QFETCH(QString, token);
        QFETCH(QTime, now);
        QFETCH(QStringList, toasts);
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("opentime"), QStringLiteral("09:00:00"));
        env.store(QStringLiteral("closetime"), QStringLiteral("23:00:00"));
        if (!token.isEmpty())
            env.store(QStringLiteral("token"), token);
        // Captures the time by value because the clock keeps this function until cleanup(), after
        // the test's locals are gone.
        Clock::setForTesting([now] { return QDateTime(QDate(2024, 5, 10), now); });
        env.setOnline(false);
        MyApp app(/*deferStart=*/true);
        decide(app);
        if (token.isEmpty())
            QVERIFY(app.stack().topAs<LoginPage>());
        else
            QTRY_VERIFY(app.stack().topAs<PinLock>());
        QTRY_COMPARE(env.toasts(), toasts);
        // An expected empty list matches at once above, so the wait and second comparison catch a
        // late or repeated toast.
        QTest::qWait(50);
        QCOMPARE(env.toasts(), toasts);
        QCOMPARE(env.backend().requests().size(), 0);
    }

    void offlineWithoutStoredHoursAsksForConnection()
    {
        TestEnv env;
        env.storeCompany();
        env.setOnline(false);
        MyApp app(/*deferStart=*/true);
        decide(app);
        QVERIFY(app.stack().topAs<LoginPage>());
        QTRY_COMPARE(env.toasts(), QStringList{"Please check internet connection"});
    }

    // The splash starts the decision by itself, once.
    void splashStartsDecisionOnce()
    {
        TestEnv env;
        MyApp app;
        app.restart();
        QTRY_VERIFY(app.stack().topAs<ApiPage>());
        // The app's own start and restart() together must leave a single page.
        QCOMPARE(app.stack().depth(), 1);
    }
};

QTEST_MAIN(TestFirstRoute)
#include "tst_firstroute.moc"

// The PIN lock: greeting, unlock against the stored verifier, the message,
// the wait after five wrong passwords (kept across a restart), logout and
// the instruction size.
#include "accessfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/splashscreen.h"
#include "model/access/passwordverifier.h"
#include "model/access/pinattempts.h"
#include "networking/offlinedata.h"
#include "utils/clock.h"
#include "view/login/loginpage.h"
#include "view/pinlock/pinlock.h"
#include "view/pos/pospage.h"

#include <QTest>

using namespace Access;

// Drives a PinLock page inside a real MyApp and checks what it shows, which page ends up on the
// stack and what stays stored. Tests that need an app build a TestEnv first, store preferences
// through it, and only then create MyApp and show the lock. Asynchronous steps are awaited with
// TestEnv::wait, or polled with the QTRY macros where no result is at hand to wait on. Time is
// steered through the process-wide Clock, which is why it is put back after each test.
class TestPinLock : public QObject
{
    Q_OBJECT

    static PinLock *show(MyApp &app)
    {
        // The raw pointer goes to the page stack and no test deletes it; callers just keep it to
        // look at the page.
        auto *lock = new PinLock(app);
        app.stack().clearAndShow(lock);
        return lock;
    }

    // Tries 'password' once and waits for the answer.
    static void attempt(PinLock *lock, const QString &password)
    {
        // The text must be set before doLogin(), and waiting for the answer keeps repeated
        // attempts strictly one after the other, so each is judged with the previous one already
        // counted.
        lock->setEntered(password);
        TestEnv::wait(lock->doLogin());
    }

private slots:
    // Qt Test runs this after each test function and data row, also when a check failed and
    // returned early. The wait test installs a clock that refers to a local variable, which must
    // not be called once that function has ended.
    void cleanup() { Clock::setForTesting({}); }

    void greeting_data()
    {
        // clang-format off
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("cashier1") << "cashier1" << "Hey cashier1,";
        QTest::newRow("empty") << "" << "Hey ,";
        // clang-format on
    }
    void greeting()
    {
        QFETCH(QString, username);
        QFETCH(QString, greeting);
        TestEnv env;
        // The empty row stores nothing, so it covers a missing user name: the name reads as "" and
        // the greeting becomes "Hey ,".
        if (!username.isEmpty())
            env.store(QStringLiteral("username"), username);
        MyApp app;
        PinLock *lock = show(app);
        // The name arrives asynchronously; compared before this wait, it might not be loaded yet.
        TestEnv::wait(lock->getName());
        QCOMPARE(lock->name(), username);
        QCOMPARE(lock->greeting(), greeting);
    }

    void unlock_data()
    {
        // clang-format off
        QTest::addColumn<QString>("stored");   // password whose verifier is stored; "" for none
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("correct") << "demo1234" << "demo1234" << true;
        // One character short of the stored password, so a match on the beginning alone would fail
        // here.
        QTest::newRow("wrong") << "demo1234" << "demo123" << false;
        QTest::newRow("case differs") << "demo1234" << "DEMO1234" << false;
        QTest::newRow("empty with verifier") << "demo1234" << "" << false;
        QTest::newRow("no verifier") << "" << "demo1234" << false;
        QTest::newRow("empty without verifier") << "" << "" << false;
        QTest::newRow("non-ascii") << "pässwörd" << "pässwörd" << true;
        // clang-format on
    }
    void unlock()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entered);
        QFETCH(bool, unlocks);
        TestEnv env;
        // An empty 'stored' leaves the preference out altogether instead of storing a verifier of
        // the empty password. That is what the two rows without a verifier rely on, including the
        // one where "" is entered.
        if (!stored.isEmpty())
            env.store(QStringLiteral("password"), PasswordVerifier::createNow(stored));
        MyApp app;
        PinLock *lock = show(app);
        lock->setEntered(entered);
        TestEnv::wait(lock->doLogin());
        if (unlocks) {
            QVERIFY(app.stack().topAs<POSPage>());
            // Depth 1 means the selling screen replaced the lock rather than covering it, so there
            // is no lock page left underneath to go back to.
            QCOMPARE(app.stack().depth(), 1);
        } else {
            QCOMPARE(app.stack().top(), lock);
            QVERIFY(lock->invalid());
            QCOMPARE(lock->entered(), entered);
        }
    }

    void wrongThenRight()
    {
        TestEnv env;
        env.store(QStringLiteral("password"), PasswordVerifier::createNow(QStringLiteral("demo1234")));
        MyApp app;
        PinLock *lock = show(app);
        lock->setEntered(QStringLiteral("nope"));
        TestEnv::wait(lock->doLogin());
        QVERIFY(lock->invalid());
        lock->setEntered(QStringLiteral("demo1234"));
        // Started without waiting, unlike doLogin() above, so that the next check sees the state
        // between the press and the answer.
        lock->login();
        QVERIFY(!lock->invalid()); // cleared as soon as the press starts
        QTRY_VERIFY(app.stack().topAs<POSPage>());
        QCOMPARE(app.stack().depth(), 1);
    }

    void malformedVerifierNeverUnlocks()
    {
        TestEnv env;
        // The plain password is stored where a verifier belongs and the same text is entered, so
        // falling back to comparing the two strings would unlock and fail this test.
        env.store(QStringLiteral("password"), QStringLiteral("demo1234"));
        MyApp app;
        PinLock *lock = show(app);
        lock->setEntered(QStringLiteral("demo1234"));
        TestEnv::wait(lock->doLogin());
        QVERIFY(lock->invalid());
    }

    // The wait before the next try after n wrong passwords.
    void waitSchedule_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("waitMs");
        QTest::newRow("four") << 4 << qint64(0);
        QTest::newRow("five") << 5 << qint64(30000);
        QTest::newRow("six") << 6 << qint64(60000);
        QTest::newRow("seven") << 7 << qint64(120000);
        // From five on the wait is 30000 ms doubled per further failure: eleven gives 30000 x 2^6
        // = 1920000.
        QTest::newRow("eleven") << 11 << qint64(1920000);
        // Doubling again would give 3840000, so the limit of one hour applies. The row with 1000
        // failures checks that the limit also holds where plain doubling would overflow.
        QTest::newRow("twelve: the longest") << 12 << qint64(3600000);
        QTest::newRow("very many") << 1000 << qint64(3600000);
    }
    void waitSchedule()
    {
        QFETCH(int, failures);
        QFETCH(qint64, waitMs);
        QCOMPARE(PinAttempts::waitMsAfter(failures), waitMs);
    }

    // Five wrong passwords are free; then no try is taken until the wait
    // is over (not even the right password), the screen says how long, and
    // each further wrong password doubles the wait. A restart finds the
    // count and the wait where they were; the right password clears them.
    void waitsAfterFiveWrongPasswords()
    {
        TestEnv env;
        env.store(QStringLiteral("password"), PasswordVerifier::createNow(QStringLiteral("demo1234")));
        QDateTime now = QDateTime::currentDateTime();
        // The clock reads 'now' by reference, so assigning to 'now' below moves time for the app
        // without real waiting.
        Clock::setForTesting([&now] { return now; });
        auto app = std::make_unique<MyApp>();
        PinLock *lock = show(*app);
        for (int i = 0; i < 4; ++i)
            attempt(lock, QStringLiteral("wrong"));
        QVERIFY(!lock->waiting());
        attempt(lock, QStringLiteral("wrong"));
        QVERIFY(lock->waiting());
        QCOMPARE(lock->waitText(), QStringLiteral("Too many wrong passwords. Try again in 30 s"));

        // The right password is ignored during the wait and is not counted either: the next wrong
        // one is the sixth and gives 1 min, not 2.
        attempt(lock, QStringLiteral("demo1234"));
        QCOMPARE(app->stack().top(), lock);
        now = now.addSecs(10);
        // Polled, because the page picks up the moved clock a little later; 30 s minus 10 s leaves
        // 20 s.
        QTRY_COMPARE(lock->waitText(), QStringLiteral("Too many wrong passwords. Try again in 20 s"));
        now = now.addSecs(20);
        QTRY_VERIFY(!lock->waiting());
        QCOMPARE(lock->waitText(), QString());

        attempt(lock, QStringLiteral("wrong"));
        QCOMPARE(lock->waitText(), QStringLiteral("Too many wrong passwords. Try again in 1 min 00 s"));
        now = now.addSecs(60);
        QTRY_VERIFY(!lock->waiting());
        attempt(lock, QStringLiteral("wrong"));
        QCOMPARE(lock->waitText(), QStringLiteral("Too many wrong passwords. Try again in 2 min 00 s"));

        // A restart: the preferences are read again from their file.
        app.reset();
        // Flushing comes before the reset, so that the count and the wait are in the file when the
        // preferences are read afresh.
        TestEnv::wait(OfflineData::flush());
        OfflineData::resetForTesting();
        env.store(QStringLiteral("password"), PasswordVerifier::createNow(QStringLiteral("demo1234")));
        now = now.addSecs(45);
        app = std::make_unique<MyApp>();
        lock = show(*app);
        // Seven failures gave 120 s and 45 s have passed, which leaves 75 s.
        QTRY_COMPARE(lock->waitText(), QStringLiteral("Too many wrong passwords. Try again in 1 min 15 s"));
        attempt(lock, QStringLiteral("demo1234"));
        QCOMPARE(app->stack().top(), lock);

        now = now.addSecs(75);
        QTRY_VERIFY(!lock->waiting());
        attempt(lock, QStringLiteral("demo1234"));
        QVERIFY(app->stack().topAs<POSPage>());
        QCOMPARE(env.read(QStringLiteral("pinfailures")), QString());
        QCOMPARE(TestEnv::wait(PinAttempts::load()).failures(), 0);
    }

    // Logout restarts at a fresh start screen, which leads to the login
    // screen (online) or back to the PIN lock (offline: nothing removed).
    void logout_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }
    void logout()
    {
        QFETCH(bool, online);
        TestEnv env;
        env.storeCompany();
        scriptHappyBackend(env.backend());
        env.store(QStringLiteral("token"), QStringLiteral("tok-1"));
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        env.setOnline(online);
        MyApp app;
        PinLock *lock = show(app);
        // Becomes null when the old lock is deleted, so the later comparison cannot mistake a new
        // page at a reused address for the old one.
        QPointer<PinLock> guard(lock);
        TestEnv::wait(lock->doLogout());
        QVERIFY(app.stack().topAs<SplashScreen>());
        QCOMPARE(app.stack().depth(), 1);
        if (online) {
            QCOMPARE(env.toasts(), QStringList{});
            QCOMPARE(env.read("token"), QString());
            QTRY_VERIFY(app.stack().topAs<LoginPage>());
            // Gives a late page change time to happen; the login page must still be on top
            // afterwards.
            QTest::qWait(100);
            QVERIFY(app.stack().topAs<LoginPage>());
        } else {
            QCOMPARE(env.toasts().constFirst(), QStringLiteral("Please Check Internet Connection"));
            QCOMPARE(env.read("token"), QStringLiteral("tok-1"));
            QTRY_VERIFY(app.stack().topAs<PinLock>());
            QVERIFY(app.stack().top() != guard.data());
        }
        QCOMPARE(app.stack().depth(), 1);
    }

    void instructionSize_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<int>("size");
        // The two rows swap the same lengths, so the size has to depend on which one is the width.
        QTest::newRow("portrait") << 400.0 << 800.0 << 18;
        QTest::newRow("landscape") << 800.0 << 400.0 << 24;
    }
    void instructionSize()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(int, size);
        QCOMPARE(PinLock::instructionFontSize(width, height), size);
    }
};

// Generates main(), which runs the private slots; the moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPinLock)
#include "tst_pinlock.moc"

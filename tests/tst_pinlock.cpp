// The PIN lock: greeting, unlock against the stored verifier, the message,
// logout and the instruction size.
#include "accessfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/splashscreen.h"
#include "model/passwordverifier.h"
#include "view/login/loginpage.h"
#include "view/pinlock/pinlock.h"
#include "view/pos/pospage.h"

#include <QTest>

using namespace Access;

class TestPinLock : public QObject
{
    Q_OBJECT

    static PinLock *show(MyApp &app)
    {
        auto *lock = new PinLock(app);
        app.stack().clearAndShow(lock);
        return lock;
    }

private slots:
    void greeting_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("cashier1") << "cashier1" << "Hey cashier1,";
        QTest::newRow("empty") << "" << "Hey ,";
    }
    void greeting()
    {
        QFETCH(QString, username);
        QFETCH(QString, greeting);
        TestEnv env;
        if (!username.isEmpty())
            env.store(QStringLiteral("username"), username);
        MyApp app;
        PinLock *lock = show(app);
        TestEnv::wait(lock->getName());
        QCOMPARE(lock->name(), username);
        QCOMPARE(lock->greeting(), greeting);
    }

    void unlock_data()
    {
        QTest::addColumn<QString>("stored");   // password whose verifier is stored; "" for none
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("correct") << "demo1234" << "demo1234" << true;
        QTest::newRow("wrong") << "demo1234" << "demo123" << false;
        QTest::newRow("case differs") << "demo1234" << "DEMO1234" << false;
        QTest::newRow("empty with verifier") << "demo1234" << "" << false;
        QTest::newRow("no verifier") << "" << "demo1234" << false;
        QTest::newRow("empty without verifier") << "" << "" << false;
        QTest::newRow("non-ascii") << "pässwörd" << "pässwörd" << true;
    }
    void unlock()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entered);
        QFETCH(bool, unlocks);
        TestEnv env;
        if (!stored.isEmpty())
            env.store(QStringLiteral("password"), PasswordVerifier::createNow(stored));
        MyApp app;
        PinLock *lock = show(app);
        lock->setEntered(entered);
        TestEnv::wait(lock->doLogin());
        if (unlocks) {
            QVERIFY(app.stack().topAs<POSPage>());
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
        lock->login();
        QVERIFY(!lock->invalid()); // cleared as soon as the press starts
        QTRY_VERIFY(app.stack().topAs<POSPage>());
        QCOMPARE(app.stack().depth(), 1);
    }

    void malformedVerifierNeverUnlocks()
    {
        TestEnv env;
        env.store(QStringLiteral("password"), QStringLiteral("demo1234"));
        MyApp app;
        PinLock *lock = show(app);
        lock->setEntered(QStringLiteral("demo1234"));
        TestEnv::wait(lock->doLogin());
        QVERIFY(lock->invalid());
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
        QPointer<PinLock> guard(lock);
        TestEnv::wait(lock->doLogout());
        QVERIFY(app.stack().topAs<SplashScreen>());
        QCOMPARE(app.stack().depth(), 1);
        if (online) {
            QCOMPARE(env.toasts(), QStringList{});
            QCOMPARE(env.read("token"), QString());
            QTRY_VERIFY(app.stack().topAs<LoginPage>());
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

QTEST_MAIN(TestPinLock)
#include "tst_pinlock.moc"

// A credential store that never answers (a locked keyring whose prompt
// nobody answers): start-up and the PIN lock end within the connect bound
// and say "The credential store does not answer" instead of waiting. The
// test runs its own session bus, on which a Secret Service takes every call
// and answers none.
#include "accessfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "networking/credentialstore.h"
#include "view/login/loginpage.h"
#include "view/pinlock/pinlock.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace Access;

namespace {

const QString kSilent = QStringLiteral("The credential store does not answer");

// Takes every message sent to it and never replies.
class SilentService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

} // namespace

class TestSilentKeyring : public QObject
{
    Q_OBJECT

private slots:
    void startUpEndsOnTheLoginScreen()
    {
        TestEnv env;
        env.setTimeouts(1000, 5000);
        env.storeCompany();
        scriptHappyBackend(env.backend());
        MyApp app;
        app.restart();
        // The store's own D-Bus time-out (25 s) would end it too, much later.
        QTRY_VERIFY_WITH_TIMEOUT(app.stack().topAs<LoginPage>(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(env.toasts().contains(kSilent), 15000);
    }

    // Once a call has run out of its bound, the calls after it do not wait
    // behind it (QtKeychain runs its jobs one at a time): a read, a write's
    // settle and another read end at once, together within the bound of
    // one call, each saying so.
    void laterCallsDoNotWaitBehindOne()
    {
        TestEnv env;
        env.setTimeouts(1000, 5000);
        QVERIFY_THROWS_EXCEPTION(CredentialStoreSilent, TestEnv::wait(CredentialStore::read(QStringLiteral("token"))));
        QElapsedTimer road;
        road.start();
        QVERIFY_THROWS_EXCEPTION(CredentialStoreSilent,
                                 TestEnv::wait(CredentialStore::read(QStringLiteral("password"))));
        CredentialStore::write(QStringLiteral("token"), QStringLiteral("tok-1"));
        QVERIFY_THROWS_EXCEPTION(CredentialStoreSilent, TestEnv::wait(CredentialStore::settle()));
        QVERIFY_THROWS_EXCEPTION(CredentialStoreSilent, TestEnv::wait(CredentialStore::read(QStringLiteral("token"))));
        const qint64 ms = road.elapsed();
        qInfo() << "three calls after the one that ran out ended in" << ms << "ms";
        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QVERIFY(env.toasts().contains(kSilent));
    }

    // The PIN lock tells the cashier; it is not a wrong password.
    void pinLockSaysSo()
    {
        TestEnv env;
        env.setTimeouts(1000, 5000);
        MyApp app;
        auto *lock = new PinLock(app);
        app.stack().clearAndShow(lock);
        lock->setEntered(QStringLiteral("demo1234"));
        QVERIFY_THROWS_EXCEPTION(CredentialStoreSilent, TestEnv::wait(lock->doLogin()));
        QVERIFY(env.toasts().contains(kSilent));
        QVERIFY(!lock->invalid());
        QCOMPARE(app.stack().top(), lock);
    }
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted(10000) || !bus.waitForReadyRead(10000))
        qFatal("cannot start a session bus");
    const QByteArray address = bus.readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    QThread serviceThread;
    serviceThread.start();
    SilentService service;
    service.moveToThread(&serviceThread);
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("silent"));
    if (!connection.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath)
        || !connection.registerService(QStringLiteral("org.freedesktop.secrets")))
        qFatal("cannot claim the Secret Service name");

    TestSilentKeyring test;
    const int failures = QTest::qExec(&test, argc, argv);
    QDBusConnection::disconnectFromBus(QStringLiteral("silent"));
    serviceThread.quit();
    serviceThread.wait();
    bus.kill();
    bus.waitForFinished();
    return failures;
}

#include "tst_silentkeyring.moc"

// A message raised at start-up is never lost. Started offline with stored
// opening hours that say the outlet is closed, the client says "POS session
// is closed", however early the outlet-state check posts it: before the
// window's shell (and with it the toast) has loaded after the first frame,
// or after. Each case starts the client the way main does, in a process of
// its own in which nothing has made the toast before the window: this test
// runs itself again as that client (TARVIK_START_AS_CLIENT), which walks
// its window's accessibility interface for the alert and prints it.
#include "testenv.h"

#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "utils/clock.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

constexpr int kBoundMs = 30000;

// The name of the first alert in the accessibility tree under 'node'.
QString alertUnder(QAccessibleInterface *node, int depth = 0)
{
    if (!node || depth > 64)
        return {};
    if (node->role() == QAccessible::AlertMessage && !node->state().invisible) {
        const QString name = node->text(QAccessible::Name);
        if (!name.isEmpty())
            return name;
    }
    for (int i = 0; i < node->childCount(); ++i)
        if (const QString found = alertUnder(node->child(i), depth + 1); !found.isEmpty())
            return found;
    return {};
}

// The client as main starts it: the application root with the first-route
// decision held until the first frame, the window loaded, its shell after
// the first frame. Prints "alert <text>" for the first alert it shows.
int startAsClient()
{
    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.dataDir = qEnvironmentVariable("TARVIK_START_DATA");
    installation.probeHost = QStringLiteral("offline.invalid");
    installation.keychainService = qEnvironmentVariable("TARVIK_START_KEYCHAIN");
    Installation::setCurrent(installation);
    const QDateTime at = QDateTime::fromString(qEnvironmentVariable("TARVIK_START_AT"), Qt::ISODate);
    Clock::setForTesting([at] { return at; });
    QAccessible::setActive(true);

    QQuickStyle::setStyle(QStringLiteral("Material"));
    MyApp root(/*deferStart=*/true);
    root.restart();
    QQmlApplicationEngine engine;
    QmlSetup::configure(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &root, [&] { root.setFirstFrameShown(); }, Qt::SingleShotConnection);
    QString alert;
    const bool shown = QTest::qWaitFor(
        [&] { return !(alert = alertUnder(QAccessible::queryAccessibleInterface(window))).isEmpty(); }, kBoundMs);
    std::printf("%s\n", shown ? qPrintable(QStringLiteral("alert ") + alert) : "no alert");
    std::fflush(stdout);
    QmlSetup::tearDown(engine);
    return 0;
}

} // namespace

class TestStartNotices : public QObject
{
    Q_OBJECT

private slots:
    void closedOutletIsSaidAtStart_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("at");
        QTest::newRow("22:00:00-22:30:00 at 23:21") << "22:00:00"
                                                    << "22:30:00"
                                                    << "2024-05-10T23:21:00";
        QTest::newRow("01:12:21-02:12:21 at 23:12") << "01:12:21"
                                                    << "02:12:21"
                                                    << "2024-05-10T23:12:00";
    }
    void closedOutletIsSaidAtStart()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, at);
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("opentime"), open);
        env.store(QStringLiteral("closetime"), close);
        TestEnv::wait(OfflineData::flush());

        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARVIK_START_AS_CLIENT"), QStringLiteral("1"));
        environment.insert(QStringLiteral("TARVIK_START_DATA"), env.dataDir());
        environment.insert(QStringLiteral("TARVIK_START_KEYCHAIN"), Installation::current().keychainService);
        environment.insert(QStringLiteral("TARVIK_START_AT"), at);
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(client.waitForFinished(2 * kBoundMs));
        QCOMPARE(client.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(client.readAllStandardOutput()).trimmed(),
                 QStringLiteral("alert POS session is closed"));
    }
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet("TARVIK_START_AS_CLIENT"))
        return startAsClient();
    TestStartNotices test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startnotices.moc"

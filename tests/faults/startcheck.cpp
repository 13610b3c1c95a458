// Starts the client as main does (the application root with the start held
// until the first frame, the QML window offscreen) against a data folder and
// a backend, lets the first-route decision run, and prints the screen it
// reaches. From the PIN lock it unlocks with PASSWORD and goes on to the
// selling screen, which must read its catalogue.
//
//   startcheck DATADIR HOST:PORT SERVICE PASSWORD [--send-queue]
//
// Prints "screen <class>" for every screen it stops at, and on the selling
// screen "products <n> groups <m>". With --send-queue it then waits until
// the selling screen's queue pass has sent every queued order and prints
// "queue sent". Exit 0: a usable screen was reached;
// 3: stuck on a screen; 4: QML warnings; 5: the PIN lock refused the password.
#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "app/splashscreen.h"
#include "database/databasehelper.h"
#include "faultinstallation.h"
#include "view/apipage/apipage.h"
#include "view/login/loginpage.h"
#include "view/outlet/outletpage.h"
#include "view/pinlock/pinlock.h"
#include "view/pos/pospage.h"
#include "utils/errors.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

constexpr int kBoundMs = 60000;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString className(const Screen *screen)
{
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QStringLiteral("nothing");
}

// The screen the start-up comes to rest on: past the start screen, and past
// the login screen's own check for a stored token.
Screen *restingScreen(MyApp &root)
{
    const auto settled = [&] {
        Screen *top = root.stack().top();
        return top && !qobject_cast<SplashScreen *>(top);
    };
    if (!QTest::qWaitFor(settled, kBoundMs))
        return nullptr;
    if (auto *login = root.stack().topAs<LoginPage>())
        QCoro::waitFor(login->checkLogin()); // the same check the screen runs; whichever ends first forwards
    return root.stack().top();
}

// The rows of the order queue (none before the first order is queued).
QCoro::Task<qint64> countQueued()
{
    try {
        co_return co_await DatabaseHelper::instance().countRows(QStringLiteral("tbl_datalist"));
    } catch (const DatabaseError &) {
        co_return 0;
    }
}

qint64 queuedRows()
{
    return QCoro::waitFor(countQueued());
}

int finish(int code, const QStringList &warnings)
{
    if (code == 0 && !warnings.isEmpty()) {
        for (const QString &warning : warnings)
            say(QStringLiteral("QML warning: ") + warning);
        return 4;
    }
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 5)
        return 2;
    installFromArguments(argv);
    const QString password = QString::fromLocal8Bit(argv[4]);
    const bool sendQueue = argc > 5 && QByteArray(argv[5]) == "--send-queue";

    QQuickStyle::setStyle(QStringLiteral("Material"));
    MyApp root(/*deferStart=*/true);
    root.restart();
    QQmlApplicationEngine engine;
    QmlSetup::configure(engine);
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &list) {
        for (const QQmlError &error : list)
            warnings << error.toString();
    });
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &root, [&] { root.setFirstFrameShown(); }, Qt::SingleShotConnection);

    Screen *screen = restingScreen(root);
    say(QStringLiteral("screen ") + className(screen));
    if (!screen)
        return 3;
    if (auto *lock = qobject_cast<PinLock *>(screen)) {
        lock->setEntered(password);
        lock->login();
        if (!QTest::qWaitFor([&] { return lock->invalid() || root.stack().topAs<POSPage>(); }, kBoundMs))
            return 3;
        if (!root.stack().topAs<POSPage>()) {
            say(QStringLiteral("locked out: the PIN lock refused the password"));
            return 5;
        }
        screen = root.stack().top();
        say(QStringLiteral("screen ") + className(screen));
    }
    if (auto *pos = qobject_cast<POSPage *>(screen)) {
        const auto loaded = [&] {
            return pos->productsStatus() != POSPage::ListStatus::Loading
                && pos->groupsStatus() != POSPage::ListStatus::Loading;
        };
        if (!QTest::qWaitFor(loaded, kBoundMs)) {
            say(QStringLiteral("stuck: the selling screen cannot read its catalogue"));
            return 3;
        }
        say(QStringLiteral("products %1 groups %2").arg(pos->products()->rowCount()).arg(pos->groups()->rowCount()));
        if (sendQueue && !QTest::qWaitFor([] { return queuedRows() == 0; }, kBoundMs)) {
            say(QStringLiteral("stuck: %1 orders still queued").arg(queuedRows()));
            return 3;
        }
        if (sendQueue)
            say(QStringLiteral("queue sent"));
    }
    return finish(0, warnings);
}

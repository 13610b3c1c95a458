// The till's window takes its screen: it fills the available area of the
// screen the installation names (by name or number, the primary screen
// otherwise), or the whole screen with no frame when full screen, and what
// it draws covers that screen; when its screen is unplugged it fills the one
// it lands on. Two screens of the offscreen platform: a counter touch screen
// and a tablet standing in portrait.
#include "offscreenscreens.h"
#include "shellfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "app/windowplacement.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

const QList<OffscreenScreens::Screen> kScreens = {{QStringLiteral("Counter"), QRect(0, 0, 1366, 768)},
                                                  {QStringLiteral("Tablet"), QRect(1366, 0, 800, 1280)}};

// The client's window, placed as the client places it.
struct PlacedWindow
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;

    PlacedWindow(MyApp &app, const WindowPlacement::Choice &choice)
    {
        QmlSetup::configure(engine);
        engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
        engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (window)
            WindowPlacement::show(window, choice);
    }
    ~PlacedWindow() { QmlSetup::tearDown(engine); }
};

// Whether the window's drawing covers its screen: the screen's picture,
// where the window stands, has its lowest rows drawn, not left black. The
// offscreen platform grabs a screen by painting the windows on it, in the
// desktop's coordinates, onto a picture it does not clear: the grab asks for
// the window's own area where it stands on the desktop, which the window
// paints all of (outside it the picture is whatever the memory held).
// That the window holds its screen is checked by its geometry beforehand.
QString coverFault(QWindow *window, QScreen *screen)
{
    const QRect area = window->geometry();
    if (!window->isExposed() || !screen->geometry().contains(area))
        return QStringLiteral("the window is not shown on %1").arg(screen->name());
    const QImage grab = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (grab.size() != area.size())
        return QStringLiteral("the grab is %1x%2").arg(grab.width()).arg(grab.height());
    for (int y = grab.height() * 2 / 3; y < grab.height(); y += 7)
        for (int x = 0; x < grab.width(); x += 7)
            if (qGray(grab.pixel(x, y)) >= 8)
                return {};
    return QStringLiteral("the lowest third of %1 is black").arg(screen->name());
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void fillsItsScreen_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<QString>("screen"); // empty: the primary screen
        QTest::newRow("no screen named") << QString() << false << QString();
        QTest::newRow("full screen") << QString() << true << QString();
        QTest::newRow("by name, portrait") << QStringLiteral("Tablet") << false << QStringLiteral("Tablet");
        QTest::newRow("by name, full screen") << QStringLiteral("Tablet") << true << QStringLiteral("Tablet");
        QTest::newRow("by number") << QStringLiteral("2") << false << QStringLiteral("#2");
        QTest::newRow("no such name") << QStringLiteral("HDMI-9") << false << QString();
        QTest::newRow("no such number") << QStringLiteral("3") << false << QString();
    }
    void fillsItsScreen()
    {
        QFETCH(QString, setting);
        QFETCH(bool, fullScreen);
        QFETCH(QString, screen);
        QScreen *expected = screen.isEmpty() ? QGuiApplication::primaryScreen()
            : screen.startsWith(u'#')        ? QGuiApplication::screens().at(screen.mid(1).toInt() - 1)
                                             : WindowPlacement::screenNamed(screen);
        QVERIFY(expected);
        TestEnv env;
        MyApp app;
        if (!setting.isEmpty() && screen.isEmpty())
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("screen %1 is not one of the screens").arg(setting)));
        PlacedWindow placed(app, {setting, fullScreen});
        QVERIFY(placed.window);
        QVERIFY(QTest::qWaitForWindowExposed(placed.window));

        QCOMPARE(placed.window->screen(), expected);
        if (fullScreen) {
            QTRY_COMPARE(placed.window->visibility(), QWindow::FullScreen);
            QVERIFY(placed.window->flags() & Qt::FramelessWindowHint);
            QTRY_COMPARE(placed.window->geometry(), expected->geometry());
        } else {
            QTRY_COMPARE(placed.window->visibility(), QWindow::Maximized);
            QVERIFY(!(placed.window->flags() & Qt::FramelessWindowHint));
            QTRY_COMPARE(placed.window->frameGeometry(), expected->availableGeometry());
        }
        QString fault;
        QTRY_VERIFY2((fault = coverFault(placed.window, expected)).isEmpty(), qPrintable(fault));
        // The shell inside takes the whole window.
        QQuickItem *shell =
            Shell::find(placed.window->contentItem(), [](QQuickItem *item) { return item->objectName() == u"shell"; });
        QVERIFY(shell);
        QCOMPARE(shell->size(), QSizeF(placed.window->size()));
    }

    // The window's screen unplugged: it fills the screen it is moved to;
    // and plugged in again, the window stays where it is.
    void screenUnplugged()
    {
        TestEnv env;
        MyApp app;
        PlacedWindow placed(app, {QStringLiteral("Tablet"), false});
        QVERIFY(placed.window);
        QVERIFY(QTest::qWaitForWindowExposed(placed.window));
        QTRY_COMPARE(placed.window->frameGeometry(), kScreens.at(1).geometry);

        QVERIFY(OffscreenScreens::set({kScreens.at(0)}));
        QTRY_COMPARE(QGuiApplication::screens().size(), 1);
        QScreen *left = QGuiApplication::screens().constFirst();
        QCOMPARE(placed.window->screen(), left);
        QTRY_COMPARE(placed.window->frameGeometry(), left->availableGeometry());
        QString fault;
        QTRY_VERIFY2((fault = coverFault(placed.window, left)).isEmpty(), qPrintable(fault));

        QVERIFY(OffscreenScreens::set(kScreens));
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(placed.window->screen(), left);
        QVERIFY(placed.window->isVisible());
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    OffscreenScreens::startWith(kScreens, dir.path());
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    TestWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplacement.moc"

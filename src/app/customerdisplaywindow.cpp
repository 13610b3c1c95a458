#include "customerdisplaywindow.h"
#include "myapp.h"
#include "windowplacement.h"
#include "utils/log.h"
#include "view/customerdisplay/customerdisplay.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

namespace {
const QUrl kView(QStringLiteral("qrc:/Tarvik/view/customerdisplay/CustomerDisplayView.qml"));
} // namespace

CustomerDisplayWindow::CustomerDisplayWindow(QQmlEngine &engine, MyApp &app, QQuickWindow *till, const QString &screen,
                                             const QString &language, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_till(till)
    , m_screen(screen)
    , m_display(new CustomerDisplay(app.cart(), app.payment(), language, this))
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] {
        if (!m_window)
            open();
    });
    // Its screen unplugged: the window goes before Qt moves it over the till.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen *screen) {
        if (m_window && (screen == m_shownOn || !m_shownOn))
            close(Unplugged);
    });
    // The focus stays with the cashier.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        if (focused && focused == m_window && m_till)
            m_till->requestActivate();
    });
    open();
    if (!m_window && m_screen != kOwnWindow)
        qCInfo(lcTarvik).noquote() << "customer display: waiting for the screen" << m_screen
                                   << "(it must be another screen than the till's)";
}

CustomerDisplayWindow::~CustomerDisplayWindow()
{
    close(Ending);
}

QScreen *CustomerDisplayWindow::target() const
{
    if (m_screen == kOwnWindow)
        return m_till ? m_till->screen() : QGuiApplication::primaryScreen();
    QScreen *screen = WindowPlacement::screenNamed(m_screen);
    // Never over the till.
    return screen && (!m_till || screen != m_till->screen()) ? screen : nullptr;
}

void CustomerDisplayWindow::open()
{
    QScreen *screen = target();
    if (!screen)
        return;
    QQmlComponent component(&m_engine, kView);
    QObject *made =
        component.createWithInitialProperties({{QStringLiteral("display"), QVariant::fromValue(m_display)}});
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        qCWarning(lcTarvik).noquote() << "the customer display cannot be shown:" << component.errorString();
        delete made;
        return;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    m_window = window;
    m_shownOn = screen;
    // Moved off its screen (the screen is going): hidden at once, closed
    // once the move is over.
    connect(window, &QWindow::screenChanged, this, [this, window](QScreen *now) {
        if (now == m_shownOn || window != m_window)
            return;
        window->hide();
        QMetaObject::invokeMethod(
            this, [this] { close(Unplugged); }, Qt::QueuedConnection);
    });
    window->setFlags(window->flags() | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    window->setScreen(screen);
    if (m_screen == kOwnWindow) {
        // Beside the till, which leaves it this place.
        window->setGeometry(WindowPlacement::ownDisplayArea(screen->availableGeometry()));
    } else {
        window->setFlags(window->flags() | Qt::FramelessWindowHint);
        window->setGeometry(screen->geometry());
        window->setWindowStates(Qt::WindowFullScreen);
    }
    // Shown through the QML window's own property, which QML keeps (the
    // show functions would also ask for the focus).
    window->setProperty("visible", true);
    qCInfo(lcTarvik).noquote() << "customer display on" << screen->name();
    emit windowChanged();
}

void CustomerDisplayWindow::close(Why why)
{
    if (!m_window)
        return;
    QQuickWindow *window = m_window;
    m_window = nullptr;
    m_shownOn = nullptr;
    // An unplugged screen's window must not draw again (it would draw over
    // the till).
    if (why == Unplugged)
        window->hide();
    delete window;
    qCInfo(lcTarvik).noquote() << (why == Unplugged ? "customer display: its screen is gone"
                                                    : "customer display closed");
    emit windowChanged();
}

#include "windowplacement.h"
#include "utils/log.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <algorithm>

QScreen *WindowPlacement::screenNamed(const QString &nameOrNumber)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        if (screen->name() == nameOrNumber)
            return screen;
    bool isNumber = false;
    const int number = nameOrNumber.toInt(&isNumber);
    return isNumber && number >= 1 && number <= screens.size() ? screens.at(number - 1) : nullptr;
}

WindowPlacement::WindowPlacement(QQuickWindow *window, const Choice &choice)
    : QObject(window)
    , m_window(window)
    , m_choice(choice)
{
    // A screen unplugged: Qt moves the window to another one, which it fills.
    connect(window, &QWindow::screenChanged, this, [this](QScreen *screen) {
        if (screen)
            fill(screen);
    });
}

void WindowPlacement::show(QQuickWindow *window, const Choice &choice)
{
    QScreen *screen = choice.screen.isEmpty() ? nullptr : screenNamed(choice.screen);
    if (!choice.screen.isEmpty() && !screen) {
        QStringList names;
        for (const QScreen *each : QGuiApplication::screens())
            names << each->name();
        qCWarning(lcTarvik).noquote() << "screen" << choice.screen << "is not one of the screens (" << names.join(u", ")
                                      << "); the primary screen is used";
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    auto *placement = new WindowPlacement(window, choice);
    window->setScreen(screen);
    placement->fill(screen);
}

QRect WindowPlacement::ownDisplayArea(const QRect &available)
{
    const int width = std::clamp(available.width() / 3, std::min(320, available.width()), 640);
    return QRect(available.right() - width + 1, available.top(), width, available.height());
}

void WindowPlacement::fill(QScreen *screen)
{
    // The geometry first: without a window manager it is all there is.
    // Through the QML window's own property, so the window shows in that
    // state when QML makes it visible.
    if (m_choice.besideDisplay && !m_choice.fullScreen) {
        const QRect available = screen->availableGeometry();
        QRect till = available;
        till.setRight(ownDisplayArea(available).left() - 1);
        m_window->setGeometry(till);
        m_window->setProperty("visibility", QWindow::Windowed);
    } else if (m_choice.fullScreen) {
        m_window->setFlags(m_window->flags() | Qt::FramelessWindowHint);
        m_window->setGeometry(screen->geometry());
        m_window->setProperty("visibility", QWindow::FullScreen);
    } else {
        m_window->setGeometry(screen->availableGeometry());
        m_window->setProperty("visibility", QWindow::Maximized);
    }
}

/*
 * Derives a screen's navigation state from its position in the stack, and puts off its deletion
 * until no view uses it.
 */
#include "screen.h"
#include "myapp.h"

Screen::Screen(MyApp &app, QString routeName)
    : QObject(nullptr)
    , m_app(app)
    , m_routeName(std::move(routeName))
{
    connect(&app.stack(), &ScreenStack::changed, this, [this] {
        emit canGoBackChanged();
        const bool onTop = isOnTop();
        if (onTop != m_onTop) {
            m_onTop = onTop;
            emit onTopChanged();
        }
    });
}

ScreenStack &Screen::stack() const
{
    return m_app.stack();
}

void Screen::goBack()
{
    if (stack().top() == this)
        stack().back();
}

bool Screen::canGoBack() const
{
    // Index 0 is the bottom screen and -1 one already off the stack; neither can go back.
    return stack().screens().indexOf(const_cast<Screen *>(this)) > 0;
}

bool Screen::isOnTop() const
{
    return stack().top() == this;
}

void Screen::detachView()
{
    // Whichever comes last, retire() or the last detach, schedules the deletion.
    if (--m_views <= 0 && m_retired)
        deleteLater();
}

void Screen::retire()
{
    m_retired = true;
    if (m_views <= 0)
        deleteLater();
}

QUrl Screen::qml(const QString &path)
{
    return QUrl(QStringLiteral("qrc:/Tarvik/") + path);
}

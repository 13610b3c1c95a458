#include "screenstack.h"

#include <QPointer>
#include <QTimer>

ScreenStack::ScreenStack(QObject *parent)
    : QObject(parent)
{
}

ScreenStack::~ScreenStack()
{
    qDeleteAll(m_screens);
}

void ScreenStack::adopt(Screen *screen)
{
    QPointer<Screen> guard(screen);
    QPointer<ScreenStack> stack(this);
    // A screen removed again before its first turn never starts: it may
    // outlive the application root while its deletion is pending.
    QTimer::singleShot(0, screen, [guard, stack] {
        if (guard && stack && stack->m_screens.contains(guard.data()))
            guard->start();
    });
}

void ScreenStack::retire(Screen *gone)
{
    // Its deletion may wait for its view, or for the event loop. Until then
    // it belongs to the stack, so it never outlives the application root
    // whose parts it uses (a coroutine of it resuming after the root has
    // gone would reach into freed memory).
    gone->setParent(this);
    gone->retire();
}

void ScreenStack::push(Screen *screen)
{
    m_screens.append(screen);
    emit pushed(screen);
    emit changed();
    adopt(screen);
}

void ScreenStack::replace(Screen *screen)
{
    Screen *old = top();
    if (old)
        m_screens.removeLast();
    m_screens.append(screen);
    emit replaced(screen);
    if (old)
        retire(old);
    emit changed();
    adopt(screen);
}

void ScreenStack::clearAndShow(Screen *screen)
{
    const QList<Screen *> old = m_screens;
    m_screens = {screen};
    emit cleared(screen);
    for (Screen *gone : old)
        retire(gone);
    emit changed();
    adopt(screen);
}

void ScreenStack::close()
{
    if (m_screens.isEmpty())
        return;
    Screen *gone = m_screens.takeLast();
    emit popped();
    retire(gone);
    emit changed();
}

void ScreenStack::back()
{
    Screen *current = top();
    if (!current || current->back())
        return;
    if (depth() > 1)
        close();
}

QVariantList ScreenStack::screenList() const
{
    QVariantList list;
    for (Screen *screen : m_screens)
        list.append(QVariant::fromValue(screen));
    return list;
}

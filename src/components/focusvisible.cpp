/*
 * Filters the application's events and keeps one flag, set by a key press and cleared by a mouse,
 * touch or tablet press.
 */
#include "focusvisible.h"

#include <QCoreApplication>
#include <QEvent>

FocusVisible::FocusVisible(QObject *parent)
    : QObject(parent)
{
    // Every window's input passes the application object first.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FocusVisible::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        setOn(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        setOn(false);
        break;
    default:
        break;
    }
    // The base filter returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void FocusVisible::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    emit onChanged();
}

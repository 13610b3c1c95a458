#include "notices.h"

#include <QCoreApplication>
#include <QMetaMethod>

Notices *Notices::instance()
{
    // Lives on the application's thread, whichever thread posts first.
    static Notices *notices = [] {
        auto *made = new Notices;
        if (QCoreApplication *app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return notices;
}

void Notices::post(const QString &message, Kind kind)
{
    Notices *notices = instance();
    {
        const QMutexLocker lock(&notices->m_mutex);
        // Behind notices still waiting, never before them.
        if (!notices->m_listened || !notices->m_waiting.isEmpty()) {
            notices->m_waiting.append({message, kind});
            return;
        }
    }
    emit notices->posted(message, kind);
}

void Notices::connectNotify(const QMetaMethod &signal)
{
    if (signal != QMetaMethod::fromSignal(&Notices::posted))
        return;
    const QMutexLocker lock(&m_mutex);
    if (m_listened)
        return;
    m_listened = true;
    // On the next turn of this object's event loop: the listener that
    // connects now may still be in its constructor.
    if (!m_waiting.isEmpty())
        QMetaObject::invokeMethod(this, &Notices::deliverWaiting, Qt::QueuedConnection);
}

void Notices::deliverWaiting()
{
    for (;;) {
        Waiting next;
        {
            const QMutexLocker lock(&m_mutex);
            if (m_waiting.isEmpty())
                return;
            next = m_waiting.takeFirst();
        }
        emit posted(next.message, next.kind);
    }
}

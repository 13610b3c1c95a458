/*
 * Shows queued messages one after another, driven by a single-shot timer. showNext() is the one
 * place that takes a toast or goes idle, and it needs an attached view to take one.
 */
#include "toastqueue.h"

ToastQueue::ToastQueue(int displayMs, QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(displayMs);
    connect(&m_timer, &QTimer::timeout, this, &ToastQueue::showNext);
}

void ToastQueue::enqueue(const QString &message, bool styled)
{
    const Toast toast{message, styled};
    // The same message again while it is on screen shows it for longer;
    // the same message twice in a row waits once.
    if (m_showing && m_waiting.isEmpty() && m_current == toast) {
        m_timer.start();
        return;
    }
    // With A on screen and B waiting, another B is dropped but another A is queued behind B.
    if (!m_waiting.isEmpty() && m_waiting.constLast() == toast)
        return;
    m_waiting.append(toast);
    if (!m_showing)
        showNext();
}

void ToastQueue::clear()
{
    m_waiting.clear();
    m_timer.stop();
    // With nothing waiting, this takes the idle branch and hides the current toast.
    showNext();
}

void ToastQueue::attachView()
{
    ++m_views;
    if (!m_showing)
        showNext();
}

void ToastQueue::detachView()
{
    if (m_views > 0)
        --m_views;
}

void ToastQueue::showNext()
{
    if (m_views == 0 || m_waiting.isEmpty()) {
        if (m_showing) {
            m_showing = false;
            emit currentChanged();
        }
        return;
    }
    m_current = m_waiting.takeFirst();
    m_showing = true;
    m_timer.start();
    emit currentChanged();
}

// Short toasts. Every toast of the client goes through MyToast::show: the
// styled kind (white text on the secondary colour) and the plain kind (white
// on black). Screens call it directly; the domain posts Notices, which the
// toast shows as they come. Each waits in the queue until the QML overlay can
// show it; tests read them from history().
#pragma once
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "toastqueue.h"

class QQmlEngine;
class QJSEngine;

class MyToast : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ToastQueue *queue READ queue CONSTANT)

public:
    enum class Kind { Styled, Plain };
    Q_ENUM(Kind)

    static MyToast *instance();
    static MyToast *create(QQmlEngine *, QJSEngine *);

    static void show(const QString &message, Kind kind = Kind::Styled);
    static void plain(const QString &message) { show(message, Kind::Plain); }

    // Every message shown since the last clear, oldest first.
    [[nodiscard]] QStringList history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

    // The toasts still to be shown, and the one on screen.
    [[nodiscard]] ToastQueue *queue() { return &m_queue; }

signals:
    // A message was raised (whether or not it is on screen yet).
    void shown(const QString &message, bool styled);

private:
    MyToast();
    QStringList m_history;
    ToastQueue m_queue;
};

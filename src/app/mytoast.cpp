/*
 * Funnels messages from screens and Notices into one queue on a single thread. show() logs and
 * records each message, then queues it.
 */
#include "mytoast.h"
#include "utils/log.h"
#include "utils/notices.h"

#include <QQmlEngine>
#include <QThread>

MyToast::MyToast()
{
    // The domain's notices are the shell's toasts.
    connect(Notices::instance(), &Notices::posted, this, [](const QString &message, Notices::Kind kind) {
        show(message, kind == Notices::Kind::Plain ? Kind::Plain : Kind::Styled);
    });
}

MyToast *MyToast::instance()
{
    static MyToast *toast = new MyToast;
    return toast;
}

MyToast *MyToast::create(QQmlEngine *, QJSEngine *)
{
    // Otherwise the QML engine would take ownership and delete the object that C++ callers still
    // reach through instance().
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void MyToast::show(const QString &message, Kind kind)
{
    MyToast *toast = instance();
    if (QThread::currentThread() != toast->thread()) {
        // The queue and its timer live on the user-interface thread.
        QMetaObject::invokeMethod(
            toast, [message, kind] { show(message, kind); }, Qt::QueuedConnection);
        return;
    }
    qCInfo(lcTarvik).noquote() << "toast:" << message;
    // The history also keeps a repeat that the queue folds into an earlier toast.
    toast->m_history.append(message);
    toast->m_queue.enqueue(message, kind == Kind::Styled);
    emit toast->shown(message, kind == Kind::Styled);
}

#include "mytoast.h"
#include "utils/log.h"

#include <QQmlEngine>

MyToast *MyToast::instance()
{
    static MyToast *toast = new MyToast;
    return toast;
}

MyToast *MyToast::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void MyToast::show(const QString &message, Kind kind)
{
    qCInfo(lcTarvik).noquote() << "toast:" << message;
    MyToast *toast = instance();
    toast->m_history.append(message);
    toast->m_queue.enqueue(message, kind == Kind::Styled);
    emit toast->shown(message, kind == Kind::Styled);
}

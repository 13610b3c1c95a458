#include "appmenu.h"
#include "myapp.h"
#include "database/databasehelper.h"
#include "model/access/auth.h"
#include "model/outlet/offlinemodel.h"
#include "model/printing/receiptprinting.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/log.h"
#include "utils/tasks.h"

#include <QPointer>

AppMenu::AppMenu(MyApp &app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}

void AppMenu::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit openChanged();
}

void AppMenu::logout()
{
    Tasks::detach(runLogout(), QStringLiteral("Logout"));
}

void AppMenu::syncData()
{
    Tasks::detach(runSyncData(), QStringLiteral("Sync Data"));
}

QCoro::Task<> AppMenu::runLogout()
{
    QPointer<AppMenu> self(this);
    MyApp &app = m_app;
    try {
        co_await Auth::logout();
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "logout:" << describeError(std::current_exception());
    }
    if (self)
        self->setOpen(false);
    app.restart();
}

QCoro::Task<> AppMenu::runSyncData()
{
    QPointer<AppMenu> self(this);
    co_await DatabaseHelper::instance().truncateCart();
    const QString outlet = co_await OfflineData::getOfflineData(PrefKey::outlet);
    co_await OfflineModel::appOffline(outlet);
    if (self)
        self->setOpen(false);
}

bool AppMenu::hasDrawer()
{
    return Installation::current().cashDrawer != 0 && ReceiptPrinting::direct();
}

void AppMenu::openDrawer()
{
    Tasks::detach(runOpenDrawer(), QStringLiteral("Open Drawer"));
}

QCoro::Task<> AppMenu::runOpenDrawer()
{
    QPointer<AppMenu> self(this);
    co_await ReceiptPrinting::instance()->openDrawer();
    if (self)
        self->setOpen(false);
}

#include "appmenu.h"
#include "myapp.h"
#include "database/databasehelper.h"
#include "model/access/auth.h"
#include "model/outlet/offlinemodel.h"
#include "model/printing/receiptprinting.h"
#include "model/till/cashmoves.h"
#include "model/till/tillrefusal.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "utils/tasks.h"

#include <QPointer>

AppMenu::AppMenu(MyApp &app, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_till(new TillMenu(
          app, [this] { setOpen(false); }, this))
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
    // Taken before the first suspension: m_app is reached through this, which may be gone when
    // restart() is called.
    MyApp &app = m_app;
    try {
        co_await Auth::logout();
    } catch (...) {
        // A failed logout is only logged, so the restart below happens either way.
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

// The drawer opened with no sale is an entry of the till's journal, with
// the cashier; refused with cash control before a shift is opened.
QCoro::Task<> AppMenu::runOpenDrawer()
{
    QPointer<AppMenu> self(this);
    try {
        (void)co_await CashMoves::record(CashKind::NoSale, {}, {});
        co_await ReceiptPrinting::instance()->openDrawer();
    } catch (const TillRefusal &refusal) {
        Notices::post(refusal.message());
    }
    if (self)
        self->setOpen(false);
}

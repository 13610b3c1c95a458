/*
 * Shows the login form while the stored token is read in a detached coroutine, then swaps in the
 * PIN lock if there is one.
 */
#include "loginpage.h"
#include "app/myapp.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/tasks.h"
#include "view/pinlock/pinlock.h"

#include <QPointer>

LoginPage::LoginPage(MyApp &app)
    : Screen(app)
    , m_form(app, this)
{
}

void LoginPage::start()
{
    Tasks::detach(checkLogin(), QStringLiteral("login screen start"));
}

QCoro::Task<> LoginPage::checkLogin()
{
    QPointer<LoginPage> self(this);
    MyApp &app = this->app();
    const QString token = co_await OfflineData::getOfflineData(PrefKey::token);
    // The screen may have been closed or covered during the read.
    if (self && !token.isEmpty() && app.stack().top() == self.data())
        app.stack().clearAndShow(new PinLock(app));
}

#include "splashscreen.h"
#include "myapp.h"
#include "model/outlet/offlinemodel.h"
#include "networking/deviceid.h"
#include "networking/networking.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/log.h"
#include "utils/tasks.h"
#include "view/apipage/apipage.h"
#include "view/login/loginpage.h"
#include "view/outlet/outletpage.h"

#include <QPointer>

SplashScreen::SplashScreen(MyApp &app)
    : Screen(app, QStringLiteral("/"))
{
}

void SplashScreen::start()
{
    auto begin = [this] {
        // Keeps the decision to one run per screen, however often begin is called.
        if (m_decisionStarted)
            return;
        m_decisionStarted = true;
        emit decisionStarted();
        Tasks::detach(checkLogin(), QStringLiteral("first-route decision"));
    };
    if (app().isStartReleased())
        begin();
    else
        connect(&app(), &MyApp::startReleased, this, begin, Qt::SingleShotConnection);
}

QCoro::Task<> SplashScreen::checkLogin()
{
    QPointer<SplashScreen> self(this);
    MyApp &app = this->app();
    // Navigates only while this start screen is still the one shown.
    auto show = [&](Screen *next) {
        if (self && app.stack().top() == self.data())
            app.stack().clearAndShow(next);
        else
            delete next;
    };

    // Made at the first start, kept for good (the orders' keys carry it).
    (void)DeviceId::get();
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    if (url.isEmpty()) {
        show(new ApiPage(app));
        co_return;
    }

    try {
        const bool connected = co_await Networking::checkConnectivity();
        const QString outlet = co_await OfflineData::getOfflineData(PrefKey::outlet);
        if (connected) {
            if (outlet.isEmpty()) {
                show(new OutletPage(app));
                co_return;
            }
            const QString token = co_await OfflineData::getOfflineData(PrefKey::token);
            if (token.isEmpty()) {
                show(new LoginPage(app));
                co_return;
            }
            co_await OfflineModel::appOffline(outlet);
            show(new LoginPage(app));
        } else {
            // Offline without an outlet there is nowhere to go: the splash stays.
            if (outlet.isEmpty())
                co_return;
            Tasks::detach(OfflineModel::appOffline(outlet), QStringLiteral("outlet-state check"));
            show(new LoginPage(app));
        }
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "first-route decision:" << describeError(std::current_exception());
        show(new LoginPage(app));
    }
}

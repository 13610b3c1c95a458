#include "splashscreen.h"
#include "myapp.h"
#include "utils/tasks.h"

SplashScreen::SplashScreen(MyApp &app)
    : Screen(app, QStringLiteral("/"))
{
}

void SplashScreen::start()
{
    auto begin = [this] {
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
    // The decision between the company-code, outlet and login screens is
    // made here; until it exists the splash stays.
    co_return;
}

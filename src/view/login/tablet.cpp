#include "tablet.h"
#include "app/myapp.h"
#include "model/access/auth.h"
#include "utils/tasks.h"
#include "view/pos/pospage.h"

#include <QPointer>

Tablet::Tablet(MyApp &app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}

void Tablet::setUsername(const QString &username)
{
    if (m_username == username)
        return;
    m_username = username;
    emit usernameChanged();
}

void Tablet::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void Tablet::toggleHide()
{
    m_hide = !m_hide;
    emit hideChanged();
}

void Tablet::setIdle(bool idle)
{
    if (m_idle == idle)
        return;
    m_idle = idle;
    emit idleChanged();
}

void Tablet::login()
{
    // The spinner replaces the button: one login at a time.
    if (!m_idle)
        return;
    Tasks::detach(doLogin(), QStringLiteral("login"));
}

QCoro::Task<> Tablet::doLogin()
{
    // The form may be destroyed while the login is awaited, so afterwards members are reached only
    // through this guard and the app through its own reference.
    QPointer<Tablet> self(this);
    MyApp &app = m_app;
    setIdle(false);
    bool loggedIn = false;
    try {
        loggedIn = co_await Auth::checkAuth(m_username, m_password);
    } catch (...) {
        if (self)
            self->setIdle(true);
        throw;
    }
    if (!self)
        co_return;
    if (loggedIn)
        app.stack().clearAndShow(new POSPage(app));
    // Clearing the stack may have destroyed the form, hence the second check.
    if (self)
        self->setIdle(true);
}

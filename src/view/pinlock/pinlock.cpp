#include "pinlock.h"
#include "app/myapp.h"
#include "model/auth.h"
#include "model/passwordverifier.h"
#include "networking/offlinedata.h"
#include "utils/tasks.h"
#include "view/pos/pospage.h"

#include <QPointer>

PinLock::PinLock(MyApp &app)
    : Screen(app)
{
}

void PinLock::start()
{
    Tasks::detach(getName(), QStringLiteral("PIN lock greeting"));
}

QString PinLock::greeting() const
{
    //: Greeting of the cashier whose password unlocks the till; %1 is the user name.
    return tr("Hey %1,").arg(m_name);
}

void PinLock::setEntered(const QString &text)
{
    if (m_entered == text)
        return;
    m_entered = text;
    emit enteredChanged();
}

void PinLock::setInvalid(bool invalid)
{
    if (m_invalid == invalid)
        return;
    m_invalid = invalid;
    emit invalidChanged();
}

int PinLock::instructionFontSize(qreal width, qreal height)
{
    return width > height ? 24 : 18;
}

qreal PinLock::cardWidth(qreal windowWidth)
{
    return windowWidth * 0.7;
}

void PinLock::login()
{
    Tasks::detach(doLogin(), QStringLiteral("PIN unlock"));
}

void PinLock::logout()
{
    Tasks::detach(doLogout(), QStringLiteral("PIN lock logout"));
}

QCoro::Task<> PinLock::getName()
{
    QPointer<PinLock> self(this);
    const QString name = co_await OfflineData::getOfflineData(QStringLiteral("username"));
    if (!self || self->m_name == name)
        co_return;
    m_name = name;
    emit nameChanged();
}

QCoro::Task<> PinLock::doLogin()
{
    QPointer<PinLock> self(this);
    MyApp &app = this->app();
    setInvalid(false);
    const QString entered = m_entered;
    const QString verifier = co_await OfflineData::getOfflineData(QStringLiteral("password"));
    const bool unlocked = co_await PasswordVerifier::verify(verifier, entered);
    if (!self)
        co_return;
    if (unlocked)
        app.stack().clearAndShow(new POSPage(app));
    else
        setInvalid(true);
}

QCoro::Task<> PinLock::doLogout()
{
    QPointer<PinLock> self(this);
    MyApp &app = this->app();
    try {
        co_await Auth::logout();
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "logout:" << describeError(std::current_exception());
    }
    if (self && app.stack().top() == self.data())
        app.stack().close();
    app.restart();
}

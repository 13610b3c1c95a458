#include "pinlock.h"
#include "app/myapp.h"
#include "model/access/auth.h"
#include "model/access/passwordverifier.h"
#include "networking/offlinedata.h"
#include "utils/clock.h"
#include "networking/prefkey.h"
#include "utils/tasks.h"
#include "view/pos/pospage.h"

#include <QPointer>

PinLock::PinLock(MyApp &app)
    : Screen(app)
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &PinLock::updateWait);
}

void PinLock::start()
{
    Tasks::detach(getName(), QStringLiteral("PIN lock greeting"));
    Tasks::detach(loadAttempts(), QStringLiteral("PIN lock attempts"));
}

QCoro::Task<> PinLock::loadAttempts()
{
    QPointer<PinLock> self(this);
    const PinAttempts attempts = co_await PinAttempts::load();
    if (!self)
        co_return;
    m_attempts = attempts;
    m_attemptsLoaded = true;
    updateWait();
}

void PinLock::updateWait()
{
    const qint64 remainingMs = m_attempts.remainingMs(Clock::now());
    // Rounds up, so the wait reaches 0 only when it is really over: 1 ms left gives 1 s, 1001 ms
    // gives 2 s.
    const qint64 seconds = (remainingMs + 999) / 1000;
    if (seconds > 0)
        m_tick.start();
    else
        m_tick.stop();
    // Ticks that do not change the shown second send no signal.
    if (seconds == m_waitSeconds)
        return;
    m_waitSeconds = seconds;
    emit waitChanged();
}

QString PinLock::waitText() const
{
    return waiting() ? waitTextFor(m_waitSeconds) : QString();
}

QString PinLock::waitTextFor(qint64 seconds)
{
    // 59 gives "59 s", 60 gives "1 min 00 s" and 125 gives "2 min 05 s".
    const QString left = seconds < 60
        ? tr("%1 s").arg(qlonglong(seconds))
        : tr("%1 min %2 s").arg(qlonglong(seconds / 60)).arg(qlonglong(seconds % 60), 2, 10, QChar(u'0'));
    return tr("Too many wrong passwords. Try again in %1").arg(left);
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
    const QString name = co_await OfflineData::getOfflineData(PrefKey::username);
    if (!self || self->m_name == name)
        co_return;
    m_name = name;
    emit nameChanged();
}

QCoro::Task<> PinLock::doLogin()
{
    QPointer<PinLock> self(this);
    MyApp &app = this->app();
    // One try at a time, and none while a wait runs.
    if (m_checking)
        co_return;
    m_checking = true;
    // A quick user can get here before the load begun by start() has finished; without the record
    // a running wait would be missed.
    if (!m_attemptsLoaded) {
        co_await loadAttempts();
        if (!self)
            co_return;
    }
    // Reads the clock anew, as the last tick may be up to a second old.
    updateWait();
    if (waiting()) {
        m_checking = false;
        co_return;
    }
    setInvalid(false);
    // A copy, so that typing during the check does not change what is checked.
    const QString entered = m_entered;
    bool unlocked = false;
    try {
        const QString verifier = co_await OfflineData::getOfflineData(PrefKey::password);
        unlocked = co_await PasswordVerifier::verify(verifier, entered);
        // With no failures on record there is nothing to reset, which saves a write.
        if (unlocked && self && m_attempts.failures() > 0)
            co_await PinAttempts::reset();
        else if (!unlocked && self)
            co_await m_attempts.recordFailure(Clock::now());
    } catch (...) {
        // Left set, the flag would turn away each later try.
        if (self)
            m_checking = false;
        throw;
    }
    if (!self)
        co_return;
    m_checking = false;
    if (unlocked) {
        app.stack().clearAndShow(new POSPage(app));
        co_return;
    }
    setInvalid(true);
    // The failure just recorded may have started a wait, which has to show at once.
    updateWait();
}

QCoro::Task<> PinLock::doLogout()
{
    QPointer<PinLock> self(this);
    MyApp &app = this->app();
    try {
        co_await Auth::logout();
    } catch (...) {
        // A failed logout is only logged: the screen still closes and the app still restarts.
        qCWarning(lcTarvik).noquote() << "logout:" << describeError(std::current_exception());
    }
    // Closes this screen only if it is still on top, so that another one is not closed in its
    // place.
    if (self && app.stack().top() == self.data())
        app.stack().close();
    app.restart();
}

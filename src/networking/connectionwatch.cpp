/*
 * Repeats a check of the network and the backend for as long as a Hold exists. The first Hold
 * starts a single-shot timer, its timeout runs a round, and the end of the round starts the timer
 * again, so timed rounds do not overlap. schedule() picks the wait from ConnectionState, whose
 * change signals also call it.
 */
#include "connectionwatch.h"
#include "prefkey.h"
#include "connectionstate.h"
#include "httpclient.h"
#include "networking.h"
#include "offlinedata.h"
#include "url.h"
#include "utils/errors.h"
#include "utils/tasks.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

constexpr int kSteadyMs = 20000;
constexpr int kUnsettledMs = 1500;
constexpr int kLightCallMs = 4000;

int steadyMs = kSteadyMs;
int unsettledMs = kUnsettledMs;

// The light call: any answer below 500 is the backend answering; what it
// says is not read. HttpClient records the outcome in ConnectionState.
QCoro::Task<> touchBackend()
{
    const QString key = PrefKey::url;
    const QString stored = co_await OfflineData::getOfflineData(key);
    // Without a stored address there is nothing to call, and the backend state stays as it was.
    if (stored.isEmpty())
        co_return;
    const QString root = QStringLiteral("/");
    const QUrl address = Url::address(stored, root);
    HttpClient client;
    client.setTimeouts(kLightCallMs, kLightCallMs);
    try {
        co_await client.get(address);
    } catch (const HttpError &) {
        // A status or a transport failure: already recorded.
    }
}

} // namespace

ConnectionWatch &ConnectionWatch::instance()
{
    // The pointer turns null when the application object deletes the watch, so it never dangles.
    static QPointer<ConnectionWatch> watch;
    if (!watch) {
        watch = new ConnectionWatch;
        if (QCoreApplication *app = QCoreApplication::instance())
            watch->setParent(app);
    }
    return *watch;
}

ConnectionWatch::ConnectionWatch()
{
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout(this, [this] { Tasks::detach(runRound(), QStringLiteral("Connection check")); });
    // A call that finds the backend gone (or back) changes the pace at once.
    connect(&ConnectionState::instance(), &ConnectionState::backendChanged, this, &ConnectionWatch::schedule);
    connect(&ConnectionState::instance(), &ConnectionState::onlineChanged, this, &ConnectionWatch::schedule);
}

ConnectionWatch::Hold::Hold()
{
    ConnectionWatch::instance().hold();
}

ConnectionWatch::Hold::~Hold()
{
    ConnectionWatch::instance().release();
}

void ConnectionWatch::hold()
{
    if (m_holders++ == 0)
        schedule();
}

void ConnectionWatch::release()
{
    // A round under way is not stopped; the schedule() at its end finds no holder and starts
    // nothing.
    if (--m_holders == 0)
        m_timer.stop();
}

void ConnectionWatch::schedule()
{
    // A round's own findings signal while m_running is set. They are ignored here because the
    // round schedules the next wait itself when it ends.
    if (m_holders == 0 || m_running)
        return;
    const ConnectionState &state = ConnectionState::instance();
    // A network state not known yet counts as unsettled, so the first round comes after the short
    // wait.
    const bool settled = state.online().value_or(false) && !state.backendUnreachable();
    // Starting an active timer restarts it: when a call finds the backend gone 5 s into a 20 s
    // wait, the next round comes 1.5 s later.
    m_timer.start(settled ? steadyMs : unsettledMs);
}

QCoro::Task<> ConnectionWatch::round()
{
    const bool connected = co_await Networking::checkConnectivity();
    if (connected)
        co_await touchBackend();
}

QCoro::Task<> ConnectionWatch::runRound()
{
    m_running = true;
    try {
        co_await round();
    } catch (...) {
        // The failing way out must also clear the flag and schedule, or no further round would
        // run.
        m_running = false;
        schedule();
        throw;
    }
    m_running = false;
    schedule();
}

void ConnectionWatch::setIntervalsForTesting(int steady, int unsettled)
{
    steadyMs = steady > 0 ? steady : kSteadyMs;
    unsettledMs = unsettled > 0 ? unsettled : kUnsettledMs;
    ConnectionWatch &watch = instance();
    if (watch.m_timer.isActive()) {
        watch.m_timer.stop();
        watch.schedule();
    }
}

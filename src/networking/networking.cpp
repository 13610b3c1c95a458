#include "networking.h"
#include "installation.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <utility>

namespace {

// Awaits one QHostInfo::lookupHost, at most 'limitMs'; resumes on the
// thread of qApp. A lookup that runs out answers a host-not-found failure.
// (The state lives on the heap: the awaiter itself may be moved.)
class HostLookup
{
public:
    HostLookup(QString host, int limitMs) : m_state(std::make_unique<State>())
    {
        m_state->host = std::move(host);
        m_state->limitMs = limitMs;
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        State *state = m_state.get();
        state->handle = handle;
        state->limit.setSingleShot(true);
        state->limit.callOnTimeout([state] {
            QHostInfo::abortHostLookup(state->id);
            state->info.setError(QHostInfo::HostNotFound);
            state->info.setErrorString(
                QStringLiteral("no answer from the name resolver within %1 s").arg(state->limitMs / 1000.0));
            state->done();
        });
        state->limit.start(state->limitMs);
        state->id = QHostInfo::lookupHost(state->host, &state->receiver, [state](const QHostInfo &info) {
            state->info = info;
            state->done();
        });
    }
    QHostInfo await_resume() { return m_state->info; }

private:
    struct State
    {
        QString host;
        int limitMs = 0;
        int id = -1;
        QObject receiver; // a late answer dies with it
        QTimer limit;
        QHostInfo info;
        std::coroutine_handle<> handle;

        // Resumes once, from the event loop rather than from inside the
        // timer's or the lookup's own signal (both die with this state).
        void done()
        {
            limit.stop();
            if (auto waiting = std::exchange(handle, {}))
                QMetaObject::invokeMethod(QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
        }
    };
    std::unique_ptr<State> m_state;
};

} // namespace

QCoro::Task<bool> Networking::checkConnectivity()
{
    const Installation &installation = Installation::current();
    const QHostInfo info = co_await HostLookup(installation.probeHost, installation.connectTimeoutMs);
    const bool connected = info.error() == QHostInfo::NoError && !info.addresses().isEmpty()
                           && !info.addresses().constFirst().isNull();
    qCInfo(lcTarvik) << (connected ? "connected" : "not connected");
    co_return connected;
}

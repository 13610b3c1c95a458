#include "networking.h"
#include "connectionstate.h"
#include "installation.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QThreadPool>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <utility>

namespace {

// Lookups get threads of their own: a resolver that hangs must not hold the
// global pool, which decodes the catalogue.
QThreadPool &lookupPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(2);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

// Awaits one lookup of 'host' through the system resolver, at most
// 'limitMs'; resumes on the thread of qApp. A lookup that runs out answers a
// host-not-found failure. The lookup runs on the thread pool with
// QHostInfo::fromName, which asks the resolver every time: QHostInfo's
// asynchronous lookup answers from a cache for 60 s, which kept a till
// "connected" for a minute after its network went.
// (The state lives on the heap, shared with the lookup's job: the awaiter
// may be moved, and a lookup that outlives its bound still ends somewhere.)
class HostLookup
{
public:
    HostLookup(QString host, int limitMs)
        : m_state(std::make_shared<State>())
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
            QHostInfo timedOut;
            timedOut.setError(QHostInfo::HostNotFound);
            timedOut.setErrorString(
                QStringLiteral("no answer from the name resolver within %1 s").arg(state->limitMs / 1000.0));
            state->done(timedOut);
        });
        state->limit.start(state->limitMs);
        const std::weak_ptr<State> weak = m_state;
        const QString host = state->host;
        lookupPool().start([weak, host] {
            QHostInfo info = QHostInfo::fromName(host);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak, info = std::move(info)] {
                    if (const auto alive = weak.lock())
                        alive->done(info);
                },
                Qt::QueuedConnection);
        });
    }
    QHostInfo await_resume() { return m_state->info; }

private:
    struct State
    {
        QString host;
        int limitMs = 0;
        QTimer limit;
        QHostInfo info;
        std::coroutine_handle<> handle;

        // Resumes once, from the event loop rather than from inside the
        // timer's own signal (the timer dies with this state).
        void done(const QHostInfo &answer)
        {
            limit.stop();
            if (auto waiting = std::exchange(handle, {})) {
                info = answer;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
            }
        }
    };
    std::shared_ptr<State> m_state;
};

} // namespace

QCoro::Task<bool> Networking::checkConnectivity()
{
    const Installation &installation = Installation::current();
    const QHostInfo info = co_await HostLookup(installation.probeHost, installation.connectTimeoutMs);
    const bool connected =
        info.error() == QHostInfo::NoError && !info.addresses().isEmpty() && !info.addresses().constFirst().isNull();
    qCInfo(lcTarvik) << (connected ? "connected" : "not connected");
    ConnectionState::instance().record(connected);
    co_return connected;
}

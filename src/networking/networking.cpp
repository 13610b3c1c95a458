#include "networking.h"
#include "connectionstate.h"
#include "installation.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <coroutine>

namespace {

// Awaits one QHostInfo::lookupHost; resumes on the thread of qApp.
class HostLookup
{
public:
    explicit HostLookup(QString host) : m_host(std::move(host)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QHostInfo::lookupHost(m_host, QCoreApplication::instance(), [this, handle](const QHostInfo &info) {
            m_info = info;
            handle.resume();
        });
    }
    QHostInfo await_resume() { return m_info; }

private:
    QString m_host;
    QHostInfo m_info;
};

} // namespace

QCoro::Task<bool> Networking::checkConnectivity()
{
    const QHostInfo info = co_await HostLookup(Installation::current().probeHost);
    const bool connected = info.error() == QHostInfo::NoError && !info.addresses().isEmpty()
                           && !info.addresses().constFirst().isNull();
    qCInfo(lcTarvik) << (connected ? "connected" : "not connected");
    ConnectionState::instance().record(connected);
    co_return connected;
}

/*
 * Holds the last known state of the network and of the backend, and signals only when one changes.
 * HTTP outcomes enter through observe(), which reduces a status to reachable or not.
 */
#include "connectionstate.h"
#include "url.h"
#include "utils/log.h"

ConnectionState &ConnectionState::instance()
{
    static ConnectionState state;
    return state;
}

void ConnectionState::record(bool online)
{
    // An empty optional equals neither true nor false, so the first probe signals whatever its
    // answer.
    if (m_online == online)
        return;
    m_online = online;
    emit onlineChanged();
}

void ConnectionState::recordBackend(bool reachable)
{
    if (m_backendUnreachable == !reachable)
        return;
    m_backendUnreachable = !reachable;
    qCInfo(lcTarvik) << (reachable ? "backend reachable" : "backend unreachable");
    emit backendChanged();
}

void ConnectionState::observe(const QUrl &url, int status)
{
    const QUrl directory = Url::directory();
    if (url.adjusted(QUrl::RemoveQuery) == directory.adjusted(QUrl::RemoveQuery))
        return;
    // A 404 counts as reachable; 503, or 0 for no answer, does not.
    recordBackend(status > 0 && status < 500);
}

void ConnectionState::forget()
{
    const bool wasKnown = m_online.has_value();
    const bool wasUnreachable = m_backendUnreachable;
    // Both values are reset before either signal, so a slot reads a consistent state.
    m_online.reset();
    m_backendUnreachable = false;
    if (wasKnown)
        emit onlineChanged();
    if (wasUnreachable)
        emit backendChanged();
}

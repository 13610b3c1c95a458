#include "connectionstate.h"

ConnectionState &ConnectionState::instance()
{
    static ConnectionState state;
    return state;
}

void ConnectionState::record(bool online)
{
    if (m_online == online)
        return;
    m_online = online;
    emit onlineChanged();
}

void ConnectionState::forget()
{
    if (!m_online)
        return;
    m_online.reset();
    emit onlineChanged();
}

// The last answer of the connectivity probe, for whoever shows it: every
// probe of the client (background send, order placement, refreshes) records
// its answer here, and a change is signalled.
#pragma once
#include <QObject>
#include <optional>

class ConnectionState : public QObject
{
    Q_OBJECT

public:
    static ConnectionState &instance();

    // None until the first probe has answered.
    [[nodiscard]] std::optional<bool> online() const { return m_online; }
    void record(bool online);
    // Back to "no answer yet" (tests).
    void forget();

signals:
    void onlineChanged();

private:
    std::optional<bool> m_online;
};

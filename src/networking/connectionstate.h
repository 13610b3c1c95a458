// What the client knows of its connection, for whoever shows it or decides
// by it: whether the network is there (the last answer of the connectivity
// probe, which every probe of the client records) and whether the backend
// answers (every backend call and the watch's light probe record their
// outcome). A change is signalled.
#pragma once
#include <QObject>
#include <QUrl>
#include <optional>

class ConnectionState : public QObject
{
    Q_OBJECT

public:
    static ConnectionState &instance();

    // None until the first probe has answered.
    [[nodiscard]] std::optional<bool> online() const { return m_online; }
    void record(bool online);

    // True from a transport failure or a 5xx answer of the backend until
    // the next answer below 500 (of any call, or of the watch's probe).
    [[nodiscard]] bool backendUnreachable() const { return m_backendUnreachable; }
    void recordBackend(bool reachable);
    // The outcome of one call to 'url': the status that arrived, 0 when none
    // did. Calls to the company directory service say nothing of the backend.
    void observe(const QUrl &url, int status);

    // Back to "no answer yet", backend reachable (tests).
    void forget();

signals:
    void onlineChanged();
    void backendChanged();

private:
    std::optional<bool> m_online;
    bool m_backendUnreachable = false;
};

// A receipt printer on the loopback interface, for tests, benchmarks and the
// demo: a TCP listener on 127.0.0.1 that keeps every byte it receives,
// answers status requests (DLE EOT 1, 2, 4) with a chosen state, and can
// stall (stop reading and answering) like a printer that jammed.
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class VirtualPrinter : public QObject
{
    Q_OBJECT

public:
    enum class State { Ready, PaperOut, CoverOpen, Offline, Silent };
    Q_ENUM(State)

    explicit VirtualPrinter(QObject *parent = nullptr);

    // Listens on 127.0.0.1 ('port' 0: any free port).
    bool listen(quint16 port = 0);
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    [[nodiscard]] QString address() const;

    void setState(State state) { m_state = state; }
    // A stalled printer takes no more bytes and answers nothing until it is
    // let go.
    void setStalled(bool stalled);

    // Everything received but the status requests, over all connections.
    [[nodiscard]] QByteArray received() const { return m_received; }
    // Each closed connection's bytes (status requests left out).
    [[nodiscard]] QList<QByteArray> jobs() const { return m_jobs; }
    [[nodiscard]] int statusRequests() const { return m_statusRequests; }
    [[nodiscard]] int connections() const { return m_connections; }
    // The most connections that were open at once.
    [[nodiscard]] int mostOpen() const { return m_mostOpen; }
    void clear();

    // The three status bytes answered in 'state'.
    [[nodiscard]] static QByteArray statusBytes(State state);

signals:
    // A connection closed after sending bytes other than status requests.
    void jobReceived(const QByteArray &bytes);
    void bytesReceived();

private:
    struct Client
    {
        QPointer<QTcpSocket> socket;
        QByteArray pending; // bytes not yet sorted into commands
        QByteArray job;
    };

    void accept();
    void take(Client &client);
    void finish(QTcpSocket *socket);

    QTcpServer m_server;
    QList<Client> m_clients;
    QByteArray m_received;
    QList<QByteArray> m_jobs;
    State m_state = State::Ready;
    bool m_stalled = false;
    int m_statusRequests = 0;
    int m_connections = 0;
    int m_mostOpen = 0;
};

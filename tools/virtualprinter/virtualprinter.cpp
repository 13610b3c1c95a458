#include "virtualprinter.h"
#include "escposreader.h"

namespace {
// Not 0, which Qt takes as no limit. With so small a buffer, unread data backs up towards the
// sender.
constexpr qint64 kStalledBuffer = 1;
}

// The server is a child, so that it moves with the printer to another thread.
VirtualPrinter::VirtualPrinter(QObject *parent)
    : QObject(parent)
    , m_server(this)
{
    connect(&m_server, &QTcpServer::newConnection, this, &VirtualPrinter::accept);
}

bool VirtualPrinter::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString VirtualPrinter::address() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(port());
}

void VirtualPrinter::clear()
{
    m_received.clear();
    m_jobs.clear();
    m_statusRequests = 0;
    m_connections = 0;
    m_mostOpen = 0;
}

QByteArray VirtualPrinter::statusBytes(State state)
{
    switch (state) {
    case State::PaperOut:
        return QByteArray("\x12\x32\x72", 3);
    case State::CoverOpen:
        return QByteArray("\x1a\x16\x12", 3);
    case State::Offline:
        return QByteArray("\x1a\x12\x12", 3);
    case State::Ready:
    case State::Silent:
        break;
    }
    return QByteArray("\x12\x12\x12", 3);
}

void VirtualPrinter::setStalled(bool stalled)
{
    // Set before the loop, because take returns at once while this is true.
    m_stalled = stalled;
    for (Client &client : m_clients) {
        if (!client.socket)
            continue;
        client.socket->setReadBufferSize(stalled ? kStalledBuffer : 0);
        if (!stalled)
            take(client);
    }
}

void VirtualPrinter::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        if (m_stalled)
            socket->setReadBufferSize(kStalledBuffer);
        m_clients.append({socket, {}, {}});
        m_mostOpen = std::max(m_mostOpen, int(m_clients.size()));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            for (Client &client : m_clients)
                if (client.socket == socket)
                    take(client);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
    }
}

void VirtualPrinter::take(Client &client)
{
    if (m_stalled)
        return;
    client.pending += client.socket->readAll();
    // Sort whole commands: status requests are answered, everything else
    // (text, raster data that may hold the same bytes) is kept.
    qsizetype used = 0;
    while (used < client.pending.size()) {
        const qsizetype length = EscPosReader::commandLength(client.pending, used);
        // An unfinished command stays in 'pending' until more bytes arrive.
        if (length == 0)
            break;
        const qsizetype size = length < 0 ? 1 : length;
        const QByteArray command = client.pending.mid(used, size);
        if (size == 3 && command[0] == 0x10 && command[1] == 0x04) {
            ++m_statusRequests;
            // Requests 1, 2 and 4 pick byte 0, 1 and 2 of the status: request 2 with PaperOut
            // sends 0x32.
            if (m_state != State::Silent)
                client.socket->write(statusBytes(m_state).mid(command[2] == 1 ? 0 : command[2] == 2 ? 1 : 2, 1));
        } else {
            client.job += command;
            m_received += command;
        }
        used += size;
    }
    client.pending.remove(0, used);
    emit bytesReceived();
}

void VirtualPrinter::finish(QTcpSocket *socket)
{
    for (qsizetype i = 0; i < m_clients.size(); ++i) {
        Client &client = m_clients[i];
        if (client.socket != socket)
            continue;
        if (!m_stalled)
            take(client);
        // A command cut off by the close is still in 'pending' and belongs to the job. Copied now,
        // as removeAt invalidates 'client'.
        const QByteArray job = client.job + client.pending;
        m_clients.removeAt(i);
        // Deferred, because this runs inside the socket's own signal.
        socket->deleteLater();
        if (!job.isEmpty()) {
            // Stored before the signal, so a receiver already finds it in jobs().
            m_jobs << job;
            emit jobReceived(job);
        }
        return;
    }
}

#include "datafolderlock.h"
#include "utils/log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace {
const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
} // namespace

DataFolderLock::DataFolderLock(const QString &dir, QObject *parent)
    : QObject(parent)
    , m_dir(dir)
    , m_lock(lockPath(dir))
{
    // Held for the life of the copy, however long: only a lock whose owner
    // is gone (no such process, or the lock file no longer locked) is stale.
    m_lock.setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock()
{
    m_server.close();
}

QString DataFolderLock::lockPath(const QString &dir)
{
    return QDir(dir).filePath(QStringLiteral("tarvik.lock"));
}

QString DataFolderLock::serverName(const QString &dir)
{
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash((canonical.isEmpty() ? dir : canonical).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("tarvik-") + QString::fromLatin1(hash.toHex().left(32));
}

DataFolderLock::Outcome DataFolderLock::take()
{
    if (m_lock.tryLock(0)) {
        listen();
        return Taken;
    }
    if (m_lock.error() == QLockFile::LockFailedError && ownerless()) {
        // A copy killed while it made the lock file left it without its
        // owner's process id; without a stale time QLockFile would keep it
        // for ever and no copy could start again.
        qCWarning(lcTarvik).noquote() << "the lock file names no owner; taken over";
        m_lock.removeStaleLockFile();
        if (m_lock.tryLock(0)) {
            listen();
            return Taken;
        }
    }
    if (m_lock.error() == QLockFile::LockFailedError)
        return Held;
    qCWarning(lcTarvik).noquote() << "cannot make the lock file" << lockPath(m_dir);
    return Failed;
}

QString DataFolderLock::failure() const
{
    switch (m_lock.error()) {
    case QLockFile::PermissionError:
        return QStringLiteral("no permission to make %1").arg(lockPath(m_dir));
    case QLockFile::UnknownError:
        return QStringLiteral("%1 could not be made or written (the disk may be full)").arg(lockPath(m_dir));
    case QLockFile::LockFailedError:
        return QStringLiteral("%1 is held by another copy").arg(lockPath(m_dir));
    case QLockFile::NoError:
        break;
    }
    return {};
}

bool DataFolderLock::ownerless()
{
    // A live owner writes its id right after making the file, so a file that
    // has named nobody for kOwnerGraceMs was left by a copy killed meanwhile.
    // The file's age counts, not only our own wait: a copy killed while it
    // waited here must not make the next copy wait all over again (copies
    // restarted faster than the grace would otherwise never get in).
    const QString path = lockPath(m_dir);
    QDeadlineTimer bound(kOwnerGraceMs);
    for (;;) {
        qint64 pid = 0;
        QString host, app;
        if (m_lock.getLockInfo(&pid, &host, &app) && pid > 0)
            return false;
        const QFileInfo info(path);
        if (!info.exists())
            return true;
        if (info.lastModified().msecsTo(QDateTime::currentDateTime()) >= kOwnerGraceMs || bound.hasExpired())
            return true;
        QThread::msleep(50);
    }
}

void DataFolderLock::listen()
{
    // A socket file left by a copy that was killed is ours to replace now.
    const QString name = serverName(m_dir);
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(name)) {
        qCWarning(lcTarvik).noquote() << "a second copy cannot reach this one:" << m_server.errorString();
        return;
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kShow) {
                    qCInfo(lcTarvik) << "a second copy was started on this data folder; this window is shown";
                    emit showRequested();
                    socket->write(kShown);
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool DataFolderLock::askToShow(int boundMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName(m_dir));
    if (!socket.waitForConnected(boundMs))
        return false;
    socket.write(kShow);
    if (!socket.waitForBytesWritten(boundMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(boundMs))
            return false;
    return socket.readLine() == kShown;
}

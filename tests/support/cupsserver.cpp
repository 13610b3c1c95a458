#include "cupsserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cups/cups.h>

namespace {

void write(const QString &path, const QByteArray &text, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("CupsServer: cannot write %s", qPrintable(path));
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// The loopback sink: a CUPS backend that appends each job to the file its
// device URI names ("sink:/path"). Without arguments it lists itself, as
// every backend must.
const char *const kSink = "#!/bin/sh\n"
                          "if [ $# -eq 0 ]; then echo 'direct sink \"Unknown\" \"Loopback sink\"'; exit 0; fi\n"
                          "file=\"${DEVICE_URI#sink:}\"\n"
                          "if [ $# -ge 6 ]; then cat \"$6\" >> \"$file\"; else cat >> \"$file\"; fi\n";

} // namespace

CupsServer::CupsServer(QMap<QString, Queue> queues)
    : m_port(freePort())
    , m_oldServer(qgetenv("CUPS_SERVER"))
{
    writeConfiguration(queues);
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(m_port));
}

CupsServer::~CupsServer()
{
    stop();
    if (m_oldServer.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", m_oldServer);
}

QString CupsServer::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

QString CupsServer::sink(const QString &queue) const
{
    return m_dir.filePath(QStringLiteral("sink-") + queue);
}

void CupsServer::writeConfiguration(const QMap<QString, Queue> &queues)
{
    const QByteArray root = QFile::encodeName(m_dir.path());
    for (const char *sub : {"state", "cache", "spool", "tmp", "log", "bin/backend", "bin/filter"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    // The server's helpers (cups-exec runs every backend) are Debian's; the
    // only backend is the sink.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), m_dir.filePath(QStringLiteral("bin/daemon")));
    QFile::link(QStringLiteral("/usr/lib/cups/notifier"), m_dir.filePath(QStringLiteral("bin/notifier")));
    // Owner-only: cupsd runs such a backend as its own user instead of "lp".
    write(m_dir.filePath(QStringLiteral("bin/backend/sink")), kSink,
          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    write(m_dir.filePath(QStringLiteral("cupsd.conf")),
          "Listen 127.0.0.1:" + QByteArray::number(m_port)
              + "\nServerName 127.0.0.1\nLogLevel info\nWebInterface No\nBrowsing Off\n"
                "DefaultPolicy open\n<Policy open>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n"
                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
    write(m_dir.filePath(QStringLiteral("cups-files.conf")),
          "ServerRoot " + root + "\nStateDir " + root + "/state\nCacheDir " + root + "/cache\nRequestRoot " + root
              + "/spool\nTempDir " + root + "/tmp\nServerBin " + root + "/bin\nDataDir /usr/share/cups\n" + "AccessLog "
              + root + "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " + root
              + "/log/page_log\nPrintcap " + root + "/printcap\n");
    QByteArray printers;
    for (auto queue = queues.cbegin(); queue != queues.cend(); ++queue) {
        const QByteArray name = queue.key().toUtf8();
        write(sink(queue.key()), {}, QFile::ReadOwner | QFile::WriteOwner);
        printers += "<Printer " + name + ">\nInfo " + name + "\nDeviceURI sink:" + QFile::encodeName(sink(queue.key()))
            + "\nState " + (queue.value() == Queue::Stopped ? "Stopped" : "Idle")
            + "\nAccepting Yes\nShared No\nJobSheets none none\nErrorPolicy retry-job\n</Printer>\n";
    }
    write(m_dir.filePath(QStringLiteral("printers.conf")), printers, QFile::ReadOwner | QFile::WriteOwner);
}

bool CupsServer::start()
{
    if (running())
        return true;
    const QString cupsd = program();
    if (cupsd.isEmpty()) {
        qWarning("CupsServer: cupsd is not installed (package cups-daemon)");
        return false;
    }
    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    m_cupsd.start(cupsd,
                  {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(5000))
        return false;
    // Up once it takes connections and answers for its queues.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && running()) {
        int cancel = 0;
        cupsSetServer(nullptr);
        if (http_t *http =
                httpConnect2("127.0.0.1", m_port, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1, 500, &cancel)) {
            cups_dest_t *dests = nullptr;
            const int count = cupsGetDests2(http, &dests);
            cupsFreeDests(count, dests);
            httpClose(http);
            if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
                return true;
        }
        QThread::msleep(50);
    }
    QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
    if (log.open(QIODevice::ReadOnly))
        qWarning("CupsServer: cupsd did not come up:\n%s", log.readAll().right(4000).constData());
    return false;
}

void CupsServer::stop()
{
    if (!running())
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

QByteArray CupsServer::received(const QString &queue) const
{
    QFile file(sink(queue));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool CupsServer::resume(const QString &queue)
{
    int cancel = 0;
    http_t *http = httpConnect2("127.0.0.1", m_port, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, &cancel);
    if (!http)
        return false;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "127.0.0.1", m_port, "/printers/%s",
                     queue.toUtf8().constData());
    ipp_t *request = ippNewRequest(IPP_OP_RESUME_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, request, "/admin/"));
    const bool resumed = cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    httpClose(http);
    return resumed;
}

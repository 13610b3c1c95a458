// A real CUPS server for a test: Debian's cupsd (package cups-daemon) with a
// configuration folder of its own, listening on a free port of 127.0.0.1
// only, open to every request (no authentication), with raw queues whose
// device is a loopback sink: a backend of the test's that keeps every job's
// bytes in a file, exactly as the server handed them on. CUPS_SERVER points
// libcups at it while it lives.
#pragma once
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class CupsServer
{
public:
    enum class Queue { Idle, Stopped };

    // The queues and their states when the server first starts.
    explicit CupsServer(QMap<QString, Queue> queues);
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    // The cupsd program; empty when it is not installed.
    [[nodiscard]] static QString program();

    // Starts cupsd and waits until it answers (at most 20 s); false with
    // the reason in the log when it does not.
    bool start();
    // Stops cupsd (its queues are kept for the next start).
    void stop();
    [[nodiscard]] bool running() const { return m_cupsd.state() == QProcess::Running; }

    [[nodiscard]] quint16 port() const { return m_port; }
    // Every byte the queue's device has been given, job after job.
    [[nodiscard]] QByteArray received(const QString &queue) const;
    // Resumes a stopped queue (IPP Resume-Printer), as cupsenable would.
    bool resume(const QString &queue);

private:
    void writeConfiguration(const QMap<QString, Queue> &queues);
    [[nodiscard]] QString sink(const QString &queue) const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    quint16 m_port = 0;
    QByteArray m_oldServer;
};

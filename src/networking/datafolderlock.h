// One copy of the client per data folder. The first copy holds a lock file
// in the folder ("tarvik.lock", QLockFile) for as long as it runs and
// listens on a local socket named after the folder. A second copy started on
// the same folder finds the lock held, asks the first one through that
// socket to show its window, and ends without reading or writing anything
// of the folder. A lock left by a copy that was killed is taken over.
//
//     DataFolderLock lock(AppPaths::dataDir());
//     if (lock.take() != DataFolderLock::Taken) { lock.askToShow(); return; }
//     connect(&lock, &DataFolderLock::showRequested, window, ...);
#pragma once
#include <QLockFile>
#include <QLocalServer>
#include <QObject>
#include <QString>

class DataFolderLock : public QObject
{
    Q_OBJECT

public:
    enum Outcome {
        Taken,  // this copy owns the folder
        Held,   // another running copy owns it
        Failed, // the lock file cannot be made (a full disk, a folder that cannot be written)
    };

    explicit DataFolderLock(const QString &dir, QObject *parent = nullptr);
    ~DataFolderLock() override;

    [[nodiscard]] Outcome take();
    // Why the lock file could not be made (after take() answered Failed),
    // for the log.
    [[nodiscard]] QString failure() const;
    // Second copy: asks the copy holding the folder to show its window.
    // True when it took the request within 'boundMs'.
    [[nodiscard]] bool askToShow(int boundMs = 3000) const;

    // The local socket of the copy holding 'dir'.
    [[nodiscard]] static QString serverName(const QString &dir);
    // "tarvik.lock" in 'dir'.
    [[nodiscard]] static QString lockPath(const QString &dir);

    // How long a lock file may name no owner before it counts as left by a
    // copy killed while making it.
    static constexpr int kOwnerGraceMs = 1000;

signals:
    // A second copy asked for this one's window.
    void showRequested();

private:
    // The lock file names no owner process, and has named none for kOwnerGraceMs.
    bool ownerless();
    void listen();

    QString m_dir;
    QLockFile m_lock;
    QLocalServer m_server;
};

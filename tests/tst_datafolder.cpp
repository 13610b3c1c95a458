// The data folder: one copy of the client at a time (real client processes
// on one folder: a second copy shows the first one's window and leaves the
// folder alone; a lock left by a killed copy is taken over), and a folder
// and files private to their user, new or left by an earlier version.
#include "checkoutfixture.h"

#include "model/orders/ordermodel.h"
#include "networking/apppaths.h"
#include "networking/datafolderlock.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Checkout;

namespace {

constexpr int kBoundMs = 60000;

// "700", "644": the permission bits of a path.
QString mode(const QString &path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QString::number(info.st_mode & 07777, 8);
}

void write(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

// Every file of the folder with its bytes.
QMap<QString, QByteArray> contents(const QString &dir)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(QDir(dir).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

// The client as installed: its settings in a system config folder of the
// test, offscreen, nothing of the user's own folders.
class Client
{
public:
    explicit Client(const QTemporaryDir &root)
    {
        const QString xdg = root.filePath(QStringLiteral("xdg"));
        QDir().mkpath(xdg + QStringLiteral("/Tarvik"));
        QFile ini(xdg + QStringLiteral("/Tarvik/tarvik.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(
                "[installation]\ndataDir=" + QFile::encodeName(root.filePath(QStringLiteral("data")))
                + "\nprobeHost=offline.invalid\ndirectoryService=http://127.0.0.1:9\nkeychainService=Tarvik POS test "
                + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "\n");
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), xdg);
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            m_environment.insert(QString::fromLatin1(name),
                                 root.filePath(QStringLiteral("home/") + QLatin1String(name)));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }

    void start(QProcess &process) const
    {
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral(TARVIK_PROGRAM), {});
    }

    // The same, the client unable to write more than 'bytes' into any file
    // (the kernel refuses the rest with EFBIG, as a full disk refuses with
    // ENOSPC).
    void startWritingAtMost(QProcess &process, rlim_t bytes) const
    {
        process.setChildProcessModifier([bytes] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        start(process);
    }

private:
    QProcessEnvironment m_environment;
};

qint64 lockOwner(const QString &dir)
{
    QLockFile lock(DataFolderLock::lockPath(dir));
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    // What the client writes is its user's alone: the folder it makes, the
    // database with its journal files, the order store, the preferences.
    void newFilesArePrivate()
    {
        TestEnv env;
        const QString dir = env.dataDir() + QStringLiteral("/made/by/the/client");
        Installation installation = Installation::current();
        installation.dataDir = dir;
        Installation::setCurrent(installation);

        env.storeCompany();
        TestEnv::wait(OfflineData::flush());
        env.setOnline(false);
        addExampleCart();
        QVERIFY(TestEnv::wait(OrderModel::placeOrder(
            PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("30"), 0, 0.0,
                           QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 25.5, 26.5, 1.0})));

        QCOMPARE(mode(dir), QStringLiteral("700"));
        for (const char *name : {"demodb", "demodb-wal", "demodb-shm", "order.json", "preferences.ini"})
            QCOMPARE(mode(dir + u'/' + QLatin1String(name)), QStringLiteral("600"));
    }

    // A lock file that names no owner was left by a copy killed while it
    // made the file. It is taken over once it is kOwnerGraceMs old, at once
    // when it is older already: copies restarted (and killed) faster than
    // the grace must still get in one day. A lock whose owner runs is not.
    void leftLock_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("contents"); // empty: no owner named
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("waitsForTheGrace");
        QTest::newRow("no owner, made long ago") << QByteArray() << 3600000 << true << false;
        QTest::newRow("no owner, made just now") << QByteArray() << 0 << true << true;
        QTest::newRow("no owner, made a moment ago") << QByteArray() << DataFolderLock::kOwnerGraceMs / 2 << true << true;
        QTest::newRow("held by a running copy") << QByteArray("held") << 0 << false << false;
        // clang-format on
    }

    void leftLock()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, ageMs);
        QFETCH(bool, taken);
        QFETCH(bool, waitsForTheGrace);
        QTemporaryDir dir;
        const QString path = DataFolderLock::lockPath(dir.path());
        QLockFile running(path);
        if (contents == "held") {
            QVERIFY(running.tryLock(0));
        } else {
            write(path, contents, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs), QFileDevice::FileModificationTime));
        }

        QElapsedTimer waited;
        waited.start();
        DataFolderLock lock(dir.path());
        QCOMPARE(lock.take(), taken ? DataFolderLock::Taken : DataFolderLock::Held);
        if (taken)
            QCOMPARE(lockOwner(dir.path()), QCoreApplication::applicationPid());
        // Whether it waited at all, not how fast: the grace is a second.
        if (waitsForTheGrace)
            QVERIFY(waited.elapsed() >= DataFolderLock::kOwnerGraceMs - ageMs - 100);
        else
            QVERIFY2(waited.elapsed() < DataFolderLock::kOwnerGraceMs / 2, "waited for an owner that cannot come");
    }

    // A lock file that cannot be made (the disk is full) refuses the start
    // with a clear message, before anything of the folder is read or
    // written: without the lock a second copy could start on the folder.
    void lockThatCannotBeMadeRefusesTheStart_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("no byte can be written") << false;
        QTest::newRow("full disk") << true;
    }
    void lockThatCannotBeMadeRefusesTheStart()
    {
        QFETCH(bool, fullDisk);
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        if (fullDisk) {
            if (::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("mounting a small tmpfs is not allowed here; the other row limits the writes instead");
            QFile filler(data + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        const Client client(root);
        QProcess copy;
        if (fullDisk)
            client.start(copy);
        else
            client.startWritingAtMost(copy, 0);
        QVERIFY(copy.waitForStarted(kBoundMs));
        QByteArray said;
        const QByteArray refusal =
            "Tarvik POS cannot start: its data folder " + QFile::encodeName(data) + " cannot be written";
        QTRY_VERIFY_WITH_TIMEOUT((said += copy.readAllStandardError()).contains(refusal), 20000);
        QVERIFY(!QFile::exists(data + QStringLiteral("/demodb")));
        QVERIFY(!QFile::exists(DataFolderLock::lockPath(data)));
        copy.kill();
        QVERIFY(copy.waitForFinished(kBoundMs));
        if (fullDisk)
            ::umount2(QFile::encodeName(data).constData(), MNT_DETACH);
    }

    // Two copies on one folder. The first makes the folder private at its
    // start; the second asks it to show its window and ends without reading
    // or writing the folder. Once the first is killed, its lock is stale and
    // the next copy takes the folder over.
    void oneCopyPerFolder()
    {
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QFile::setPermissions(data, QFileDevice::Permissions(0x7755)));
        const auto everyone =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        write(data + QStringLiteral("/order.json"), R"({"2024-03-05 14:07:09.123":{"paytype":"Cash"}})", everyone);
        write(data + QStringLiteral("/preferences.ini"), "[General]\nname=Test\n", everyone);
        write(data + QStringLiteral("/order.json.damaged"), "{", everyone);
        const Client client(root);

        QProcess first;
        client.start(first);
        QVERIFY(first.waitForStarted(kBoundMs));
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(data), first.processId(), kBoundMs);
        QTRY_COMPARE_WITH_TIMEOUT(mode(data + QStringLiteral("/order.json")), QStringLiteral("600"), kBoundMs);
        QCOMPARE(mode(data), QStringLiteral("700"));
        for (const char *name : {"preferences.ini", "order.json.damaged"})
            QCOMPARE(mode(data + u'/' + QLatin1String(name)), QStringLiteral("600"));
        // The first copy's own writes at start (its device id, made once) are
        // done before the folder is read for comparison.
        QTRY_VERIFY_WITH_TIMEOUT(contents(data).value(QStringLiteral("preferences.ini")).contains("deviceid="),
                                 kBoundMs);
        const QMap<QString, QByteArray> before = contents(data);

        QProcess second;
        client.start(second);
        QVERIFY(second.waitForFinished(kBoundMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardError().contains("Tarvik POS is already running"));
        QByteArray firstLog;
        QTRY_VERIFY_WITH_TIMEOUT((firstLog += first.readAllStandardError()).contains("this window is shown"), kBoundMs);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(lockOwner(data), first.processId());
        QCOMPARE(contents(data), before);

        if (const qint64 pid = first.processId(); pid > 0) // never 0: that would be our own process group
            ::kill(pid_t(pid), SIGKILL);
        QVERIFY(first.waitForFinished(kBoundMs));
        QVERIFY(QFile::exists(DataFolderLock::lockPath(data)));
        QProcess third;
        client.start(third);
        QVERIFY(third.waitForStarted(kBoundMs));
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(data), third.processId(), kBoundMs);
        QCOMPARE(third.state(), QProcess::Running);
        third.kill();
        QVERIFY(third.waitForFinished(kBoundMs));
    }
};

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"

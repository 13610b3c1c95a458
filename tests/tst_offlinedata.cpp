// The preference store: text values under fixed keys, visible at once,
// persisted across runs; "token" and "password" only in the credential store.
#include "testenv.h"

#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "utils/errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QFile>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Gives freshInstallReadsEmpty one row per key; a key missing here is not covered by that test.
const QStringList kKeys = {u"url"_s,      u"name"_s,     u"key"_s,       u"outlet"_s,     u"token"_s,
                           u"username"_s, u"password"_s, u"currency"_s,  u"outletname"_s, u"outletaddress"_s,
                           u"logo"_s,     u"opentime"_s, u"closetime"_s, u"footer"_s};

// Blocks until the read is done. A failed read comes out of here as an exception, which
// storedValueKinds and unusableDataDirectory rely on.
QString get(const QString &key)
{
    return TestEnv::wait(OfflineData::getOfflineData(key));
}

// False means that nothing was stored, either because the value is not text or because the storage
// cannot be used; neither case throws.
bool add(const QString &key, const QVariant &value)
{
    return TestEnv::wait(OfflineData::addOfflineData(key, value));
}

// True also when the key was never written; false when the storage cannot be used.
bool remove(const QString &key)
{
    return TestEnv::wait(OfflineData::deleteOfflineData(key));
}

// What a restart does to the store: everything written reaches its place,
// the in-memory copies are forgotten, the next read comes from storage.
void restart()
{
    // The flush has to finish before the reset, or the next read could come from storage that a
    // pending write has not reached yet.
    TestEnv::wait(OfflineData::flush());
    OfflineData::resetForTesting();
}

// Lets tests inspect the file, or put content into it, without going through the store.
QString iniPath(const TestEnv &env)
{
    return env.dataDir() + u"/preferences.ini"_s;
}

// Every file under the data directory, concatenated.
QByteArray allFiles(const QString &dir)
{
    QByteArray all;
    // Hidden files and subdirectories are included, so a secret written to a dot file or a nested
    // folder is found too.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

} // namespace

// Each test works on the store through the waiting helpers above and usually checks a result
// twice: straight after the call, then after restart(), when it has to come from storage. Tests
// that need bad storage prepare the file or directory themselves before the first read.
class TestOfflineData : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every data row, so no row sees the files of
    // an earlier one.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void freshInstallReadsEmpty_data()
    {
        QTest::addColumn<QString>("key");
        for (const QString &key : kKeys)
            QTest::newRow(qPrintable(key)) << key;
    }
    void freshInstallReadsEmpty()
    {
        QFETCH(QString, key);
        // An absent key is not an error: it reads as empty text.
        QCOMPARE(get(key), QString());
    }

    // A write is visible to the next read at once, before anything reached
    // disk or the credential store; and it survives a restart.
    void writeReadAndPersist_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("url") << u"url"_s << u"127.0.0.1:8000"_s;
        QTest::newRow("outlet") << u"outlet"_s << u"7"_s;
        // Line break, "=", ";" and "#" all have a meaning in an INI file, so they come back intact
        // only if they are escaped or quoted.
        QTest::newRow("footer with line breaks") << u"footer"_s << u"Thank you!\nCome again = ;#&"_s;
        QTest::newRow("non-ASCII name") << u"outletname"_s << u"Café Ünïcode 東京"_s;
        // QSettings marks encoded non-text values with a leading "@", for example @ByteArray(...).
        // Text that happens to look like that must still come back as text.
        QTest::newRow("value starting with @") << u"logo"_s << u"@ByteArray(x)"_s;
        QTest::newRow("empty value") << u"currency"_s << u""_s;
        QTest::newRow("token") << u"token"_s << u"9944b09199c62bcf9418ad846dd0e4bbdfc6ee4b"_s;
        QTest::newRow("password verifier") << u"password"_s << u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"_s;
    }
    void writeReadAndPersist()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The first value makes the second call an overwrite. For the "empty value" row it shows
        // that an empty text replaces "earlier" and is not ignored.
        QVERIFY(add(key, u"earlier"_s));
        QVERIFY(add(key, value));
        QCOMPARE(get(key), value);
        restart();
        QCOMPARE(get(key), value);
    }

    // Values that are not text store nothing and keep the previous value.
    void nonTextRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // One key from each place: "outlet" lives in the preferences file, "token" in the
        // credential store.
        for (const QString &key : {u"outlet"_s, u"token"_s}) {
            QTest::addRow("%s: int", qPrintable(key)) << key << QVariant(7);
            QTest::addRow("%s: qint64", qPrintable(key)) << key << QVariant(qint64(7));
            QTest::addRow("%s: double", qPrintable(key)) << key << QVariant(7.5);
            QTest::addRow("%s: bool", qPrintable(key)) << key << QVariant(true);
            QTest::addRow("%s: null", qPrintable(key)) << key << QVariant();
            // A variant that has a type but holds no value, unlike the row before, which has no
            // type either.
            QTest::addRow("%s: null number", qPrintable(key)) << key << QVariant(QMetaType::fromType<int>());
            QTest::addRow("%s: list", qPrintable(key)) << key << QVariant(QStringList{u"7"_s});
            // QVariant could convert bytes to a string, so a check for convertibility alone would
            // let this one through.
            QTest::addRow("%s: bytes", qPrintable(key)) << key << QVariant(QByteArray("7"));
        }
    }
    void nonTextRefused()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // Gives the refused write something to damage: "3" must be read both from memory and after
        // the restart.
        QVERIFY(add(key, u"3"_s));
        QCOMPARE(add(key, value), false);
        QCOMPARE(get(key), u"3"_s);
        restart();
        QCOMPARE(get(key), u"3"_s);
    }

    void deleteKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("ordinary key") << u"username"_s;
        QTest::newRow("token") << u"token"_s;
        QTest::newRow("password") << u"password"_s;
        QTest::newRow("key never written") << u"footer"_s;
    }
    void deleteKey()
    {
        QFETCH(QString, key);
        if (key != u"footer")
            QVERIFY(add(key, u"value"_s));
        // Brings the value into storage first, so that the delete has to remove it there and not
        // just from memory.
        restart();
        QVERIFY(remove(key));
        QCOMPARE(get(key), QString());
        restart();
        QCOMPARE(get(key), QString());
        // A deleted key can be written again; the deletion leaves nothing behind that hides the
        // new value.
        QVERIFY(add(key, u"again"_s));
        QCOMPARE(get(key), u"again"_s);
    }

    // Logout removes the login only; company, outlet and settings stay.
    void logoutKeepsCompanyAndOutlet()
    {
        const QMap<QString, QString> values = {
            {u"url"_s, u"pos.example.com"_s}, {u"key"_s, u"ACME"_s},         {u"outlet"_s, u"4"_s},
            {u"token"_s, u"tok-1"_s},         {u"username"_s, u"ann"_s},     {u"password"_s, u"$argon2id$x"_s},
            {u"footer"_s, u"Thanks"_s},       {u"opentime"_s, u"08:00:00"_s}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QVERIFY(add(it.key(), it.value()));
        restart();
        for (const QString &key : {u"token"_s, u"username"_s, u"password"_s})
            QVERIFY(remove(key));
        // Round 0 reads right after the removals, round 1 after a restart, when a removal that
        // never reached storage would show up again.
        for (int round = 0; round < 2; ++round) {
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                const bool removed = it.key() == u"token" || it.key() == u"username" || it.key() == u"password";
                QCOMPARE(get(it.key()), removed ? QString() : it.value());
            }
            restart();
        }
    }

    // The login token and the verifier never reach an ordinary file.
    void secretsStayOutOfFiles()
    {
        const QString token = u"f00dfeedcafe1234567890token"_s;
        const QString verifier = u"$argon2id$v=19$m=65536,t=2,p=1$verifiersalt$verifierhash"_s;
        QVERIFY(add(u"url"_s, u"pos.example.com"_s));
        QVERIFY(add(u"token"_s, token));
        QVERIFY(add(u"password"_s, verifier));
        QVERIFY(add(u"username"_s, u"ann"_s));
        // Flushes the writes, so the files searched below are in their final state. Reading both
        // secrets back then proves they were stored at all; otherwise their absence from the files
        // would mean nothing.
        restart();
        QCOMPARE(get(u"token"_s), token);
        QCOMPARE(get(u"password"_s), verifier);

        QFile ini(iniPath(*m_env));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        // Shows that this is the file the store really writes, which gives the two negative checks
        // their weight.
        QVERIFY(text.contains("pos.example.com"));
        QVERIFY2(!text.contains("token"), text.constData());
        QVERIFY2(!text.contains("password"), text.constData());
        const QByteArray everything = allFiles(m_env->dataDir());
        // The search goes beyond the preferences file. For the verifier only its tail is looked
        // for, so a copy is found even if the punctuation before it was escaped.
        QVERIFY(!everything.contains(token.toUtf8()));
        QVERIFY(!everything.contains("verifierhash"));
    }

    // A value in the file that is not text (the client never writes one) is
    // a failure reported to the reader, and only for that key.
    void storedValueKinds_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("reads");
        QTest::newRow("list") << QVariant(QStringList{u"1"_s, u"2"_s}) << true << QString();
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02", 2)) << true << QString();
        QTest::newRow("point") << QVariant(QPoint(1, 2)) << true << QString();
        QTest::newRow("text") << QVariant(u"12"_s) << false << u"12"_s;
    }
    void storedValueKinds()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, fails);
        QFETCH(QString, reads);
        {
            // Writes the file directly, since addOfflineData would refuse these values. The block
            // ends before the first read, so this object is closed by then.
            QSettings file(iniPath(*m_env), QSettings::IniFormat);
            file.setValue(u"outlet"_s, stored);
            file.setValue(u"url"_s, u"pos.example.com"_s);
            file.sync();
            QCOMPARE(file.status(), QSettings::NoError);
        }
        if (fails) {
            try {
                (void)get(u"outlet"_s);
                QFAIL("no error");
            } catch (const TarvikError &e) {
                // The message has to name the key, so that the reader can tell which setting is
                // bad.
                QVERIFY2(e.message().contains(u"outlet"_s), qPrintable(e.message()));
            }
        } else {
            QCOMPARE(get(u"outlet"_s), reads);
        }
        // Read after the failure on "outlet": one bad value must not block the rest of the file.
        QCOMPARE(get(u"url"_s), u"pos.example.com"_s);
    }

    // Interleaved writes are seen in call order without awaiting in between.
    void writesSeenInCallOrder()
    {
        // All five calls are made before the first wait. In call order "outlet" goes 1, 2 and
        // "token" goes t1, deleted, t2, so 2 and t2 must remain.
        auto a = OfflineData::addOfflineData(u"outlet"_s, u"1"_s);
        auto b = OfflineData::addOfflineData(u"outlet"_s, u"2"_s);
        auto c = OfflineData::addOfflineData(u"token"_s, u"t1"_s);
        auto d = OfflineData::deleteOfflineData(u"token"_s);
        auto e = OfflineData::addOfflineData(u"token"_s, u"t2"_s);
        QVERIFY(TestEnv::wait(std::move(a)) && TestEnv::wait(std::move(b)) && TestEnv::wait(std::move(c)));
        QVERIFY(TestEnv::wait(std::move(d)) && TestEnv::wait(std::move(e)));
        QCOMPARE(get(u"outlet"_s), u"2"_s);
        QCOMPARE(get(u"token"_s), u"t2"_s);
        restart();
        QCOMPARE(get(u"outlet"_s), u"2"_s);
        QCOMPARE(get(u"token"_s), u"t2"_s);
    }

    // A data directory that cannot be made: writes answer false, reads fail.
    void unusableDataDirectory()
    {
        // A plain file stands where a parent directory would be needed, so creating "sub" fails
        // whatever rights the user has. Taking away write permission would not stop an
        // administrator.
        QFile blocker(m_env->dataDir() + u"/file"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        OfflineData::resetForTesting();
        // Starts from a copy so that only the data directory changes and the other settings of the
        // installation stay.
        Installation installation = Installation::current();
        installation.dataDir = blocker.fileName() + u"/sub"_s;
        Installation::setCurrent(installation);

        // Writes and deletes report the failure as false, but a read throws: an empty answer would
        // look like a key that was never set.
        QCOMPARE(add(u"outlet"_s, u"1"_s), false);
        QCOMPARE(remove(u"outlet"_s), false);
        try {
            (void)get(u"outlet"_s);
            QFAIL("no error");
        } catch (const TarvikError &e) {
            QVERIFY2(e.message().contains(u"data directory"_s), qPrintable(e.message()));
        }
    }

    // A preferences file that cannot be read is set aside, the store starts
    // empty and keeps working, and the cashier is told.
    void unreadableFileSetAside_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a directory stands in its place
        // The length is given because the content starts with a zero byte. Without it the array
        // would end there and be empty, which this test takes for the directory case.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\x01\x02=\x00\n\xc3(", 12);
        QTest::newRow("section never closed") << QByteArray("[General\nurl=demo.example\n");
        QTest::newRow("a directory") << QByteArray();
    }
    void unreadableFileSetAside()
    {
        QFETCH(QByteArray, content);
        const QString path = iniPath(*m_env);
        // Makes the store forget what it holds, so that the get() below has to load the damaged
        // file.
        OfflineData::resetForTesting();
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        // This first read triggers the loading: it answers empty instead of throwing, and the
        // damaged file is moved and reported on the way.
        QCOMPARE(get(u"url"_s), QString());
        QVERIFY2(m_env->toasts().contains(u"The saved settings could not be read and were set aside"_s),
                 qPrintable(m_env->toasts().join(u" | ")));
        const QFileInfo aside(path + u".damaged"_s);
        QVERIFY(aside.exists());
        if (!content.isEmpty()) {
            QFile kept(aside.filePath());
            QVERIFY(kept.open(QIODevice::ReadOnly));
            // The old content is kept byte for byte, so it can still be examined or recovered by
            // hand.
            QCOMPARE(kept.readAll(), content);
        }

        QVERIFY(add(u"url"_s, u"demo.example"_s));
        restart();
        QCOMPARE(get(u"url"_s), u"demo.example"_s);
        // Still one message after the restart: the new file is readable, so nothing is set aside a
        // second time.
        QCOMPARE(m_env->toasts().count(u"The saved settings could not be read and were set aside"_s), 1);
    }

    // Values written just before the program quits are there at the next start.
    void writeThenQuit()
    {
        QProcess child;
        // Starts this same executable in its child mode. Directory and keychain service are handed
        // over so that both processes use the same two stores.
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--write-and-quit"_s, m_env->dataDir(), Installation::current().keychainService});
        QVERIFY(child.waitForFinished(60000));
        // Checked before the exit code, which means nothing if the child crashed.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Drops the parent's in-memory copies, so the values below can only come from what the
        // child left in storage.
        OfflineData::resetForTesting();
        QCOMPARE(get(u"outlet"_s), u"12"_s);
        QCOMPARE(get(u"token"_s), u"token-written-before-quit"_s);
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

// The child of writeThenQuit: like the client, writes from the event loop,
// quits at once and returns from main.
static int writeAndQuit(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Installation installation;
    // The positions match the argument list in writeThenQuit; main() has already checked that
    // there are exactly four arguments.
    installation.dataDir = QString::fromLocal8Bit(argv[2]);
    installation.keychainService = QString::fromLocal8Bit(argv[3]);
    Installation::setCurrent(installation);
    // Runs once the event loop has started; a quit() before exec() would have no effect and the
    // child would not end.
    QTimer::singleShot(0, &app, [] {
        // The results are deliberately not waited for: both values must reach storage although
        // quit() follows at once.
        OfflineData::addOfflineData(u"outlet"_s, u"12"_s);
        OfflineData::addOfflineData(u"token"_s, u"token-written-before-quit"_s);
        QCoreApplication::quit();
    });
    return app.exec();
}

// Written out instead of using a QTest main macro, because the child mode has to be recognised
// before QtTest sees the arguments.
int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--write-and-quit") == 0)
        return writeAndQuit(argc, argv);
    QCoreApplication app(argc, argv);
    TestOfflineData test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_offlinedata.moc"

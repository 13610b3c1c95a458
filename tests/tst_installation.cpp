// Where the installation settings come from: the system-wide files in the
// XDG config directories, then the file beside the executable, key by key;
// never the user's own config directory.
#include "networking/installation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void writeIni(const QString &path, const QByteArray &keys)
{
    if (keys.isEmpty())
        return;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[installation]\n" + keys);
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace

class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void precedence_data()
    {
        // Keys of the first and second system config directory, of the
        // user's config directory and of the file beside the executable.
        QTest::addColumn<QByteArray>("firstSystem");
        QTest::addColumn<QByteArray>("secondSystem");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("beside");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("probeHost");
        QTest::addColumn<QString>("keychainService");
        const Installation defaults;

        QTest::newRow("no file: defaults") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                           << defaults.api << defaults.probeHost << defaults.keychainService;
        QTest::newRow("system file only") << QByteArray("api=http://\nprobeHost=pos.lan\n") << QByteArray()
                                          << QByteArray() << QByteArray() << u"http://"_s << u"pos.lan"_s
                                          << defaults.keychainService;
        QTest::newRow("file beside the executable only")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray("probeHost=portable.lan\n")
            << defaults.api << u"portable.lan"_s << defaults.keychainService;
        QTest::newRow("both: beside wins per key, system fills the rest")
            << QByteArray("api=http://\nprobeHost=pos.lan\n") << QByteArray() << QByteArray()
            << QByteArray("probeHost=portable.lan\n") << u"http://"_s << u"portable.lan"_s
            << defaults.keychainService;
        QTest::newRow("first system directory wins over the second")
            << QByteArray("probeHost=first.lan\n") << QByteArray("probeHost=second.lan\nkeychainService=Till\n")
            << QByteArray() << QByteArray() << defaults.api << u"first.lan"_s << u"Till"_s;
        QTest::newRow("user's config directory is never read")
            << QByteArray("probeHost=pos.lan\n") << QByteArray() << QByteArray("api=http://\nprobeHost=evil.example\n")
            << QByteArray() << defaults.api << u"pos.lan"_s << defaults.keychainService;
    }
    void precedence()
    {
        QFETCH(QByteArray, firstSystem);
        QFETCH(QByteArray, secondSystem);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, beside);
        QFETCH(QString, api);
        QFETCH(QString, probeHost);
        QFETCH(QString, keychainService);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString first = root.filePath(u"etc/xdg"_s);
        const QString second = root.filePath(u"usr/etc/xdg"_s);
        const QString home = root.filePath(u"home/config"_s);
        const QString besidePath = root.filePath(u"bin/tarvik.ini"_s);
        writeIni(first + u"/Tarvik/tarvik.ini"_s, firstSystem);
        writeIni(second + u"/Tarvik/tarvik.ini"_s, secondSystem);
        writeIni(home + u"/Tarvik/tarvik.ini"_s, user);
        writeIni(besidePath, beside);
        const ScopedEnv dirs("XDG_CONFIG_DIRS", first + u':' + second);
        const ScopedEnv userDir("XDG_CONFIG_HOME", home);

        const Installation installation = Installation::fromFiles(Installation::systemFilePaths() << besidePath);
        QCOMPARE(installation.api, api);
        QCOMPARE(installation.probeHost, probeHost);
        QCOMPARE(installation.keychainService, keychainService);
    }

    // The example the package ships changes nothing as it stands, and the
    // values it shows are the built-in ones: with every key uncommented it
    // still reads as the defaults.
    void shippedExample()
    {
        QFile example(QStringLiteral(EXAMPLE_INI));
        QVERIFY2(example.open(QIODevice::ReadOnly), qPrintable(example.fileName()));
        const QByteArray text = example.readAll();
        QCOMPARE(Installation::fromFile(example.fileName()), Installation());

        static const QRegularExpression commentedKey(u"^;[A-Za-z]+="_s);
        QByteArray uncommented;
        int keys = 0;
        for (const QByteArray &line : text.split('\n')) {
            const bool isKey = commentedKey.match(QString::fromUtf8(line)).hasMatch();
            keys += isKey ? 1 : 0;
            uncommented += (isKey ? line.mid(1) : line) + '\n';
        }
        QVERIFY2(keys >= 8, "the example shows every key");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tarvik.ini"_s);
        QFile active(path);
        QVERIFY(active.open(QIODevice::WriteOnly));
        active.write(uncommented);
        active.close();
        QCOMPARE(Installation::fromFile(path), Installation());
    }

    // The start-up list: "/etc/xdg" when nothing else is configured, then the
    // file beside the executable, which is read last and so wins.
    void defaultSearchPaths()
    {
        const ScopedEnv dirs("XDG_CONFIG_DIRS", QString());
        qunsetenv("XDG_CONFIG_DIRS");
        QCOMPARE(Installation::filePaths(),
                 QStringList({u"/etc/xdg/Tarvik/tarvik.ini"_s, Installation::defaultFilePath()}));
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"

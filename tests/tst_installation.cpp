// Where the installation settings come from: the system-wide files in the
// XDG config directories, then the file beside the executable, key by key;
// never the user's own config directory.
#include "networking/installation.h"
#include "networking/printeraddress.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Empty keys create no file at all, so such a row tests a missing file and not an empty one. The
// QVERIFY checks return only from this helper: a failure is recorded, but the calling test goes on
// to its own checks.
void writeIni(const QString &path, const QByteArray &keys)
{
    if (keys.isEmpty())
        return;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The keys follow the group header directly, one per line. Buffered data reaches the disk when
    // the local QFile is destroyed at the end of the function, before the caller reads the file
    // back.
    file.write("[installation]\n" + keys);
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv
{
public:
    // The members are initialised before the body runs, so the old value is saved before qputenv
    // replaces it.
    ScopedEnv(const char *name, const QString &value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        // qgetenv gives an empty array both for an unset variable and for one set to nothing. The
        // flag tells them apart, so a variable that did not exist is removed again instead of
        // being left behind empty.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after a later change, so copying
    // is ruled out.
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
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
        // clang-format off
        // Keys of the first and second system config directory, of the
        // user's config directory and of the file beside the executable.
        QTest::addColumn<QByteArray>("firstSystem");
        QTest::addColumn<QByteArray>("secondSystem");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("beside");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("probeHost");
        QTest::addColumn<QString>("keychainService");
        // Expected values for keys that no file sets come from a default-constructed Installation,
        // so the rows stay right when a built-in value changes.
        const Installation defaults;

        QTest::newRow("no file: defaults") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                           << defaults.api << defaults.probeHost << defaults.keychainService;
        // Only two of the three compared keys are in the file; keychainService has to stay at its
        // default.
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
        // Merging by key also holds between the system directories: probeHost is in both and stays
        // first.lan, but Till comes from the second directory since the first has no
        // keychainService.
        QTest::newRow("first system directory wins over the second")
            << QByteArray("probeHost=first.lan\n") << QByteArray("probeHost=second.lan\nkeychainService=Till\n")
            << QByteArray() << QByteArray() << defaults.api << u"first.lan"_s << u"Till"_s;
        // Both keys in the user's file differ from what is expected, so reading it would show up
        // in api as well as in probeHost.
        QTest::newRow("user's config directory is never read")
            << QByteArray("probeHost=pos.lan\n") << QByteArray() << QByteArray("api=http://\nprobeHost=evil.example\n")
            << QByteArray() << defaults.api << u"pos.lan"_s << defaults.keychainService;
        // clang-format on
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

        // All four files live below one temporary directory, which is removed with its contents
        // when the test function returns, also after a failed check.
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
        // XDG_CONFIG_DIRS is a colon-separated list with the most important directory first. It
        // has to be set before systemFilePaths() is called below, or the search would use the
        // machine's real directories.
        const ScopedEnv dirs("XDG_CONFIG_DIRS", first + u':' + second);
        // Pointing the user's directory at the prepared file is what gives the "never read" row
        // its meaning: the file would be found if that directory were searched.
        const ScopedEnv userDir("XDG_CONFIG_HOME", home);

        // A later file in the list overrides an earlier one, so the file beside the executable is
        // appended last. For the first system directory to win, systemFilePaths() must accordingly
        // name it after the second.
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
        // Installation is compared as a whole, so this covers more than the keys checked one by
        // one in precedence().
        QCOMPARE(Installation::fromFile(example.fileName()), Installation());

        // The semicolon must be followed at once by letters and an equals sign. A line of prose
        // after a semicolon and a blank doesn't match and stays a comment.
        static const QRegularExpression commentedKey(u"^;[A-Za-z]+="_s);
        QByteArray uncommented;
        int keys = 0;
        for (const QByteArray &line : text.split('\n')) {
            const bool isKey = commentedKey.match(QString::fromUtf8(line)).hasMatch();
            keys += isKey ? 1 : 0;
            // Dropping the first character turns ";name=value" into "name=value". The split
            // removed the line ends, so each line gets its own back.
            uncommented += (isKey ? line.mid(1) : line) + '\n';
        }
        // Guards the last comparison: if the pattern matched nothing, the file would still be all
        // comments and would equal the defaults without testing a single value.
        QVERIFY2(keys >= 8, "the example shows every key");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tarvik.ini"_s);
        QFile active(path);
        QVERIFY(active.open(QIODevice::WriteOnly));
        active.write(uncommented);
        // Closing flushes the buffered text; the file is opened again by name just below, while
        // this object is still alive.
        active.close();
        QCOMPARE(Installation::fromFile(path), Installation());
    }

    // Every key the README lists is in the shipped example.
    void exampleHasEveryDocumentedKey()
    {
        QFile readme(QStringLiteral(README_MD));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype start = text.indexOf(u"```ini\n[installation]\n"_s);
        QVERIFY(start >= 0);
        // The search for the closing fence starts three characters in, past the opening fence,
        // which would otherwise be found again. The difference of the two positions is the length
        // of the block without its closing fence.
        const QString block = text.mid(start, text.indexOf(u"```"_s, start + 3) - start);
        // With the multiline option the caret matches at the start of each line and not only at
        // the start of the block.
        static const QRegularExpression key(u"^([A-Za-z]+)="_s, QRegularExpression::MultilineOption);
        QFile example(QStringLiteral(EXAMPLE_INI));
        QVERIFY(example.open(QIODevice::ReadOnly));
        const QString shipped = QString::fromUtf8(example.readAll());
        QStringList keys;
        for (const QRegularExpressionMatch &match : key.globalMatch(block))
            keys << match.captured(1);
        // One known key proves that the block was found and parsed; with an empty list the loop
        // below would pass without checking anything.
        QVERIFY(keys.contains(u"receiptRollMm"_s));
        // The newline and semicolon before the name and the equals sign after it make this a match
        // of the full key, so a longer key that merely contains the name doesn't count.
        for (const QString &name : keys)
            QVERIFY2(shipped.contains(u"\n;"_s + name + u'='), qPrintable(name));
    }

    // The receipt printer's forms; anything else is refused and means no
    // receipt printer (the print dialog), whatever a weaker file said.
    void receiptPrinter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("where"); // path, host:port, queue; with the speed for a serial port
        using K = PrinterAddress::Kind;
        QTest::newRow("device file") << u"/dev/usb/lp0"_s << int(K::Device) << u"/dev/usb/lp0"_s;
        QTest::newRow("serial port") << u"/dev/ttyUSB0@19200"_s << int(K::Serial) << u"/dev/ttyUSB0 19200"_s;
        QTest::newRow("serial, RTS/CTS") << u"/dev/ttyS1@9600:rtscts"_s << int(K::Serial)
                                         << u"/dev/ttyS1 9600 rtscts"_s;
        QTest::newRow("serial, XON/XOFF")
            << u"/dev/ttyS1@9600:xonxoff"_s << int(K::Serial) << u"/dev/ttyS1 9600 xonxoff"_s;
        QTest::newRow("serial, no flow control") << u"/dev/ttyS1@9600:none"_s << int(K::Serial) << u"/dev/ttyS1 9600"_s;
        QTest::newRow("serial, no such flow control") << u"/dev/ttyS1@9600:dtr"_s << -1 << QString();
        QTest::newRow("serial, two flow controls") << u"/dev/ttyS1@9600:rtscts:xonxoff"_s << -1 << QString();
        QTest::newRow("network, default port") << u"tcp://192.0.2.10"_s << int(K::Tcp) << u"192.0.2.10:9100"_s;
        QTest::newRow("network with port") << u"tcp://printer.local:9101"_s << int(K::Tcp) << u"printer.local:9101"_s;
        QTest::newRow("cups queue") << u"cups://Receipts_1"_s << int(K::Cups) << u"Receipts_1"_s;
        QTest::newRow("empty: the dialog") << QString() << int(K::None) << QString();
        QTest::newRow("serial, no such speed") << u"/dev/ttyUSB0@12345"_s << -1 << QString();
        QTest::newRow("serial, no speed") << u"/dev/ttyUSB0@"_s << -1 << QString();
        QTest::newRow("network, port too high") << u"tcp://192.0.2.10:70000"_s << -1 << QString();
        QTest::newRow("network, no host") << u"tcp://"_s << -1 << QString();
        QTest::newRow("network with a path") << u"tcp://192.0.2.10:9100/print"_s << -1 << QString();
        QTest::newRow("cups, blank in the name") << u"cups://Front desk"_s << -1 << QString();
        QTest::newRow("cups, no name") << u"cups://"_s << -1 << QString();
        QTest::newRow("no form") << u"lp0"_s << -1 << QString();
        QTest::newRow("another scheme") << u"http://192.0.2.10"_s << -1 << QString();
    }

    void receiptPrinter()
    {
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(QString, where);
        QTemporaryDir dir;
        const QString system = dir.filePath(u"system.ini"_s);
        const QString local = dir.filePath(u"tarvik.ini"_s);
        writeIni(system, "receiptPrinter=tcp://192.0.2.99\n");
        writeIni(local, "receiptPrinter=" + value.toUtf8() + "\n");
        const Installation installation = Installation::fromFiles({system, local});
        const PrinterAddress address = PrinterAddress::parse(value);
        if (kind < 0) {
            QVERIFY(!address.problem.isEmpty());
            QCOMPARE(installation.receiptPrinter, QString());
            return;
        }
        QCOMPARE(installation.receiptPrinter, value);
        QCOMPARE(int(address.kind), kind);
        QVERIFY(address.problem.isEmpty());
        switch (address.kind) {
        case PrinterAddress::Kind::Device:
            QCOMPARE(address.path, where);
            break;
        case PrinterAddress::Kind::Serial: {
            const QString flow = address.flow == PrinterAddress::Flow::RtsCts ? u" rtscts"_s
                : address.flow == PrinterAddress::Flow::XonXoff               ? u" xonxoff"_s
                                                                              : QString();
            QCOMPARE(address.path + u' ' + QString::number(address.baud) + flow, where);
            break;
        }
        case PrinterAddress::Kind::Tcp:
            QCOMPARE(address.host + u':' + QString::number(address.port), where);
            break;
        case PrinterAddress::Kind::Cups:
            QCOMPARE(address.queue, where);
            break;
        case PrinterAddress::Kind::None:
            break;
        }
    }

    // Whether the printer is asked its state: on or off; anything else keeps
    // what a weaker file said.
    void receiptStatus_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("asked");
        QTest::newRow("off") << QByteArray("receiptStatus=off") << false;
        QTest::newRow("on") << QByteArray("receiptStatus=on") << true;
        QTest::newRow("not on or off") << QByteArray("receiptStatus=never") << false;
    }
    void receiptStatus()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, asked);
        QTemporaryDir dir;
        const QString system = dir.filePath(u"system.ini"_s);
        const QString local = dir.filePath(u"tarvik.ini"_s);
        writeIni(system, "receiptStatus=off\n");
        writeIni(local, line + "\n");
        QCOMPARE(Installation::fromFiles({system, local}).receiptStatus, asked);
        QCOMPARE(Installation().receiptStatus, true);
    }

    // The other printing keys: a refused value keeps what a weaker file said.
    void printingKeys_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<bool>("afterPay");
        QTest::addColumn<int>("drawer");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("raster");
        QTest::newRow("code page") << QByteArray("receiptCodePage=cp858") << u"cp858"_s << true << 2 << u"ar"_s << u"on"_s;
        QTest::newRow("unknown code page") << QByteArray("receiptCodePage=utf8") << u"cp850"_s << true << 2 << u"ar"_s << u"on"_s;
        QTest::newRow("print after pay off") << QByteArray("printAfterPay=false") << u"cp850"_s << false << 2 << u"ar"_s << u"on"_s;
        QTest::newRow("print after pay, not a yes or no") << QByteArray("printAfterPay=sometimes") << u"cp850"_s << true << 2 << u"ar"_s << u"on"_s;
        QTest::newRow("drawer pin 5") << QByteArray("cashDrawer=5") << u"cp850"_s << true << 5 << u"ar"_s << u"on"_s;
        QTest::newRow("no drawer") << QByteArray("cashDrawer=0") << u"cp850"_s << true << 0 << u"ar"_s << u"on"_s;
        QTest::newRow("no such pin") << QByteArray("cashDrawer=3") << u"cp850"_s << true << 2 << u"ar"_s << u"on"_s;
        QTest::newRow("receipts in both languages") << QByteArray("receiptLanguage=ar+en") << u"cp850"_s << true << 2 << u"ar+en"_s << u"on"_s;
        QTest::newRow("receipts in English") << QByteArray("receiptLanguage=en") << u"cp850"_s << true << 2 << u"en"_s << u"on"_s;
        QTest::newRow("no such receipt language") << QByteArray("receiptLanguage=fr") << u"cp850"_s << true << 2 << u"ar"_s << u"on"_s;
        QTest::newRow("a language of the screen is no receipt language") << QByteArray("receiptLanguage=ar_AE") << u"cp850"_s << true << 2 << u"ar"_s << u"on"_s;
        QTest::newRow("receipt as text") << QByteArray("receiptRaster=off") << u"cp850"_s << true << 2 << u"ar"_s << u"off"_s;
        QTest::newRow("receipt image when needed") << QByteArray("receiptRaster=auto") << u"cp850"_s << true << 2 << u"ar"_s << u"auto"_s;
        QTest::newRow("receipt image, not a setting") << QByteArray("receiptRaster=yes") << u"cp850"_s << true << 2 << u"ar"_s << u"on"_s;
        // clang-format on
    }

    void printingKeys()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, codePage);
        QFETCH(bool, afterPay);
        QFETCH(int, drawer);
        QFETCH(QString, language);
        QFETCH(QString, raster);
        QTemporaryDir dir;
        const QString system = dir.filePath(u"system.ini"_s);
        const QString local = dir.filePath(u"tarvik.ini"_s);
        writeIni(system,
                 "receiptCodePage=cp850\nprintAfterPay=true\ncashDrawer=2\nreceiptLanguage=ar\nreceiptRaster=on\n");
        writeIni(local, line + '\n');
        const Installation installation = Installation::fromFiles({system, local});
        QCOMPARE(installation.receiptCodePage, codePage);
        QCOMPARE(installation.printAfterPay, afterPay);
        QCOMPARE(installation.cashDrawer, drawer);
        QCOMPARE(installation.receiptLanguage, language);
        QCOMPARE(installation.receiptRaster, raster);
    }

    // The start-up list: "/etc/xdg" when nothing else is configured, then the
    // file beside the executable, which is read last and so wins.
    void defaultSearchPaths()
    {
        // This object is here for its destructor, which puts the old value back. Its constructor
        // can only set a variable, so the next line removes it to get the unset state under test.
        const ScopedEnv dirs("XDG_CONFIG_DIRS", QString());
        qunsetenv("XDG_CONFIG_DIRS");
        // The whole list is compared, so an extra entry, such as one in the user's config
        // directory, would fail too.
        QCOMPARE(Installation::filePaths(),
                 QStringList({u"/etc/xdg/Tarvik/tarvik.ini"_s, Installation::defaultFilePath()}));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"

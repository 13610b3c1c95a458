// When the credential store cannot be reached, "token" and "password" live
// in memory for this run only: never in a file, one diagnostic, no secret in it.
#include "testenv.h"

#include "networking/offlinedata.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Texts of the warnings seen while recordWarnings is installed; they are checked after the old
// handler is back.
QStringList g_warnings;
// The handler that was active before. Messages are passed on to it, so the test output stays
// complete.
QtMessageHandler g_previous = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
    g_previous(type, context, message);
}

// Joins the contents of the files below dir, hidden ones and subfolders included, so that one
// contains() finds a secret whatever file it was written to. A file that cannot be opened adds
// nothing.
QByteArray allFiles(const QString &dir)
{
    QByteArray all;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

} // namespace

class TestCredentialFallback : public QObject
{
    Q_OBJECT

private slots:
    void memoryOnlyFallback()
    {
        const QString token = u"fallbacktoken0123456789abcdef"_s;
        const QString verifier = u"$argon2id$v=19$fallbackverifier"_s;
        g_previous = qInstallMessageHandler(recordWarnings);
        {
            // The environment lives in an inner block, so warnings given while it is torn down are
            // still recorded.
            TestEnv env;
            QVERIFY(TestEnv::wait(OfflineData::addOfflineData(u"token"_s, token)));
            QVERIFY(TestEnv::wait(OfflineData::addOfflineData(u"password"_s, verifier)));
            QVERIFY(TestEnv::wait(OfflineData::addOfflineData(u"username"_s, u"ann"_s)));
            QCOMPARE(TestEnv::wait(OfflineData::getOfflineData(u"token"_s)), token);
            QCOMPARE(TestEnv::wait(OfflineData::getOfflineData(u"password"_s)), verifier);
            // Waits for pending writes; a search before that could miss a secret that reaches the
            // disk a moment later.
            TestEnv::wait(OfflineData::flush());

            const QByteArray files = allFiles(env.dataDir());
            // "ann" is an ordinary value and must be on disk. Finding it shows that the search
            // reads the right files, which gives the two negative checks their meaning.
            QVERIFY(files.contains("ann"));
            QVERIFY(!files.contains(token.toUtf8()));
            QVERIFY(!files.contains("fallbackverifier"));

            // Removal works in memory too.
            QVERIFY(TestEnv::wait(OfflineData::deleteOfflineData(u"password"_s)));
            QCOMPARE(TestEnv::wait(OfflineData::getOfflineData(u"password"_s)), QString());

            // Nothing survives the run.
            OfflineData::resetForTesting();
            QCOMPARE(TestEnv::wait(OfflineData::getOfflineData(u"token"_s)), QString());
            // After the reset the user name comes back from its file, while the token had no copy
            // outside memory and reads as an empty string.
            QCOMPARE(TestEnv::wait(OfflineData::getOfflineData(u"username"_s)), u"ann"_s);
        }
        qInstallMessageHandler(g_previous);

        const QStringList about = g_warnings.filter(u"credential store cannot be reached"_s);
        // Several calls above store, read and delete the two secrets, yet the diagnostic may
        // appear just once.
        QCOMPARE(about.size(), 1);
        for (const QString &warning : std::as_const(g_warnings)) {
            QVERIFY2(!warning.contains(token), qPrintable(warning));
            QVERIFY2(!warning.contains(u"fallbackverifier"_s), qPrintable(warning));
        }
    }
};

// main is written by hand because the bus address has to be set before the application object
// exists and before the credential store is first used.
int main(int argc, char *argv[])
{
    // No session bus: the credential store cannot be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tarvik-test-bus");
    QCoreApplication app(argc, argv);
    TestCredentialFallback test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_credentialfallback.moc"

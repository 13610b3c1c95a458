// Every input the decoder fuzzers found a fault with (tests/data/fuzz/<target>/)
// is fed again to its decoder: each must give a clean result or a clean
// refusal (a TarvikError), never another exception, a broken property or a
// crash (the sanitized run of the suite sees memory faults as well).
#include "decodertargets.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzFinds : public QObject
{
    Q_OBJECT

private slots:
    void everyFolderIsATarget()
    {
        const QDir root(QStringLiteral(FUZZ_FINDS_DIR));
        for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY2(DecoderTargets::find(folder.toStdString()),
                     qPrintable(folder + QStringLiteral(" is no decoder target")));
    }

    void keptInput_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(FUZZ_FINDS_DIR));
        int kept = 0;
        for (const DecoderTargets::Target &target : DecoderTargets::all()) {
            const QString name = QString::fromLatin1(target.name);
            const QDir folder(root.filePath(name));
            for (const QString &file : folder.entryList(QDir::Files, QDir::Name)) {
                QTest::newRow(qPrintable(name + u'/' + file)) << name << folder.filePath(file);
                ++kept;
            }
        }
        if (kept == 0)
            QTest::newRow("none kept") << QString() << QString();
    }

    void keptInput()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        if (target.isEmpty())
            QSKIP("no input kept yet");
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const QByteArray body = file.readAll();
        try {
            DecoderTargets::find(target.toStdString())(body);
        } catch (const TarvikError &) {
            // A clean refusal.
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("not a clean refusal: ") + QString::fromUtf8(e.what())));
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzFinds)
#include "tst_fuzzfinds.moc"

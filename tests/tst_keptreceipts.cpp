// Receipts that did not print survive the till's end: a till (the program
// receiptfault) prints a receipt, then fails to print the same receipt on a
// printer out of paper, and is killed or closed. Started again on the same
// data folder it finds the receipt kept, and "Print Again" prints it once,
// the bytes the printer got the first time; the next start finds nothing.
// A receipt dismissed is gone for good.
#include "virtualprinter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBoundMs = 60000;

// Runs the program until it says 'until' (or ends); answers what it said.
QByteArray run(QProcess &program, const QStringList &arguments, const QByteArray &until = {})
{
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(RECEIPTFAULT_PROGRAM), arguments);
    if (!program.waitForStarted())
        return "not started";
    QByteArray out;
    // The printers answer on this thread: wait with the event loop running.
    const auto done = [&] {
        out += program.readAllStandardOutput();
        return (!until.isEmpty() && out.contains(until)) || program.state() == QProcess::NotRunning;
    };
    if (!QTest::qWaitFor(done, kBoundMs))
        out += "\n(bound passed)";
    return out;
}

QByteArray runToEnd(const QStringList &arguments)
{
    QProcess program;
    QByteArray out = run(program, arguments);
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        out += "\n(exit " + QByteArray::number(program.exitCode()) + ")";
    return out;
}

} // namespace

class TestKeptReceipts : public QObject
{
    Q_OBJECT

private slots:
    void printedOnceAfterTheTillEnds_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("killed") << true << false;
        QTest::newRow("closed") << false << false;
        QTest::newRow("killed, then dismissed") << true << true;
    }
    void printedOnceAfterTheTillEnds()
    {
        QFETCH(bool, killed);
        QFETCH(bool, dismissed);
        QTemporaryDir data;
        VirtualPrinter ready, out, later;
        QVERIFY(ready.listen() && out.listen() && later.listen());
        out.setState(VirtualPrinter::State::PaperOut);

        QProcess till;
        QStringList keep{data.path(), u"keep"_s, ready.address(), out.address()};
        if (!killed)
            keep << u"--quit"_s;
        const QByteArray said = run(till, keep, killed ? "kept 1" : QByteArray());
        QVERIFY2(said.contains("printed yes then no\nkept 1"), said.constData());
        if (killed) {
            till.kill();
            QVERIFY(till.waitForFinished(kBoundMs));
        }
        QCOMPARE(till.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);
        QTRY_COMPARE(ready.jobs().size(), 1);
        const QByteArray receipt = ready.jobs().first();
        QVERIFY(receipt.contains("Falafel wrap"));
        QCOMPARE(out.received(), QByteArray()); // only asked its state

        if (dismissed) {
            const QByteArray gone = runToEnd({data.path(), u"dismiss"_s});
            QVERIFY2(gone.contains("loaded 1\nkept 0"), gone.constData());
        }
        const QByteArray again = runToEnd({data.path(), u"again"_s, later.address()});
        if (dismissed) {
            QVERIFY2(again.contains("loaded 0\nstate ready\nkept 0"), again.constData());
            QCOMPARE(later.connections(), 0);
            return;
        }
        QVERIFY2(again.contains("loaded 1\nstate ready\nkept 0"), again.constData());
        QTRY_COMPARE(later.jobs().size(), 1);
        QCOMPARE(later.jobs().first(), receipt);

        // Printed: the next start has nothing left to print.
        const QByteArray next = runToEnd({data.path(), u"again"_s, later.address()});
        QVERIFY2(next.contains("loaded 0\nstate ready\nkept 0"), next.constData());
        QCOMPARE(later.jobs().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKeptReceipts)
#include "tst_keptreceipts.moc"

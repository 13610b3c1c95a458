// Tasks started without waiting: they run to their end on their own, and a
// failure is logged as "<what> failed: <reason>" instead of ending the process.
#include "utils/errors.h"
#include "utils/tasks.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTimer>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<int> failLater(int kind, bool *reached)
{
    QTimer timer;
    timer.start(5);
    co_await timer;
    *reached = true;
    switch (kind) {
    case 0:
        throw HttpError(401, "{}", u"HTTP 401 from http://127.0.0.1/x/"_s);
    case 1:
        throw std::runtime_error("plain failure");
    case 2:
        throw 42;
    case 3:
        throw FormatError(u"abc"_s);
    }
    co_return 1;
}

QCoro::Task<> sleep(int ms, int *ended)
{
    QTimer timer;
    timer.start(ms);
    co_await timer;
    ++*ended;
}

// Starts a second task when it has waited, as a screen's load starts the next
// step.
QCoro::Task<> sleepThenStart(int ms, int *ended)
{
    co_await sleep(ms, ended);
    Tasks::detach(sleep(ms, ended), u"second step"_s);
}

QCoro::Task<> failAtOnce()
{
    throw DatabaseError(u"no such table: tbl_datalist"_s);
    co_return;
}

} // namespace

class TestTasks : public QObject
{
    Q_OBJECT

private slots:
    void failureIsLogged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("logged");
        QTest::newRow("HTTP failure") << 0 << u"queue sync failed: HTTP 401 from http://127.0.0.1/x/"_s;
        QTest::newRow("standard exception") << 1 << u"queue sync failed: plain failure"_s;
        QTest::newRow("anything else") << 2 << u"queue sync failed: unknown error"_s;
        QTest::newRow("format error") << 3 << u"queue sync failed: Invalid double"_s;
    }
    void failureIsLogged()
    {
        QFETCH(int, kind);
        QFETCH(QString, logged);
        bool reached = false;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
        Tasks::detach(failLater(kind, &reached), u"queue sync"_s);
        QVERIFY(!reached);
        QTRY_VERIFY(reached);
        QTest::qWait(10);
    }

    void failureBeforeTheFirstWait()
    {
        QTest::ignoreMessage(QtWarningMsg, "cart load failed: no such table: tbl_datalist");
        Tasks::detach(failAtOnce(), u"cart load"_s);
    }

    void successIsQuiet()
    {
        bool reached = false;
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        Tasks::detach(failLater(-1, &reached), u"quiet"_s);
        QTRY_VERIFY(reached);
        QTest::qWait(10);
    }

    // finish() lets what was started end, also work started meanwhile, and
    // answers false when its bound passes first; the task then still ends.
    void finishWaitsForStartedTasks_data()
    {
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<int>("boundMs");
        QTest::addColumn<bool>("allEnded");
        QTest::newRow("ends within the bound") << 20 << 10000 << true;
        QTest::newRow("bound passes first") << 500 << 50 << false;
    }
    void finishWaitsForStartedTasks()
    {
        QFETCH(int, stepMs);
        QFETCH(int, boundMs);
        QFETCH(bool, allEnded);
        int ended = 0;
        Tasks::detach(sleepThenStart(stepMs, &ended), u"first step"_s);
        QCOMPARE(Tasks::running(), 1);
        QCOMPARE(Tasks::finish(std::chrono::milliseconds(boundMs)), allEnded);
        QCOMPARE(ended, allEnded ? 2 : 0);
        QCOMPARE(Tasks::running(), allEnded ? 0 : 1);
        QVERIFY(Tasks::finish(std::chrono::seconds(10)));
        QCOMPARE(ended, 2);
    }

    void finishWithNothingRunning() { QVERIFY(Tasks::finish(std::chrono::milliseconds(0))); }
};

QTEST_GUILESS_MAIN(TestTasks)
#include "tst_tasks.moc"

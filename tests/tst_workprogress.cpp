// What the catalogue refresh and the completed-orders download report while
// they run: shown from the start, gone once they end, also when the backend
// fails or stalls until the idle timeout. (The queue passes' counts are
// tested with the queue.)
#include "accessfixture.h"
#include "testenv.h"

#include "model/outlet/offlinemodel.h"
#include "model/orders/ordermodel.h"
#include "model/workprogress.h"

#include <QTest>

using namespace Access;

namespace {

// Runs the two downloads against a scripted backend and follows the progress object that each
// reports to, from idle through running and back to idle. A table row names the work; runWork
// starts it and progressOf finds the matching object, so both must read the name alike. The last
// two tests need no backend: they drive a WorkProgress of their own through Run objects, whose
// lifetime marks the start and end of a piece of work.
const QString kCompleted = QStringLiteral("/orders/app/api/completed");

enum class Outcome { Answered, Refused, Stalled };

// The name is taken by value: a coroutine copies its parameters into its frame, while a reference
// could dangle after the first suspension.
QCoro::Task<> runWork(QString work)
{
    if (work == u"catalogue") {
        const QString outlet = QStringLiteral("1");
        co_await OfflineModel::appOffline(outlet);
    } else {
        co_await OrderModel::getOrderData();
    }
}

WorkProgress &progressOf(const QString &work)
{
    return work == u"catalogue" ? WorkProgress::catalogueRefresh() : WorkProgress::completedOrdersRefresh();
}

} // namespace

// Lets Outcome be used as a test data column. The macro specialises a Qt template, so it stands
// outside the anonymous namespace.
Q_DECLARE_METATYPE(Outcome)

class TestWorkProgress : public QObject
{
    Q_OBJECT

private slots:
    void refreshShowsWhileItRuns_data()
    {
        // clang-format off
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("path");     // the call that answers slowly, fails or stalls
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("throws");
        const QString updating = QStringLiteral("Updating products");
        const QString refreshing = QStringLiteral("Refreshing completed orders");
        QTest::newRow("catalogue") << "catalogue" << kProducts << Outcome::Answered << updating << false;
        QTest::newRow("catalogue, products refused") << "catalogue" << kProducts << Outcome::Refused << updating << false;
        // The only row in which the error reaches the caller; the other failures end the work
        // without an exception.
        QTest::newRow("catalogue, settings stalled") << "catalogue" << kSettings << Outcome::Stalled << updating << true;
        QTest::newRow("completed") << "completed" << kCompleted << Outcome::Answered << refreshing << false;
        QTest::newRow("completed, refused") << "completed" << kCompleted << Outcome::Refused << refreshing << false;
        QTest::newRow("completed, stalled") << "completed" << kCompleted << Outcome::Stalled << refreshing << false;
        // clang-format on
    }
    void refreshShowsWhileItRuns()
    {
        QFETCH(QString, work);
        QFETCH(QString, path);
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        QFETCH(bool, throws);
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("token"), QStringLiteral("tok-123"));
        scriptHappyBackend(env.backend());
        env.backend().on(QStringLiteral("GET"), kCompleted, 200, "[]");
        env.setTimeouts(5000, 300);
        // The delay keeps the work in flight long enough to be seen running, yet stays below the
        // 300 ms timeout set above, so a slow answer is not taken for a stalled one.
        FakeResponse answer{.status = 200, .body = "[]", .delayMs = 200, .headers = {}};
        if (path == kSettings)
            answer.body = QByteArray::fromStdString(settings().dump());
        if (outcome == Outcome::Refused)
            answer.status = 500;
        if (outcome == Outcome::Stalled)
            answer.stall = FakeResponse::Stall::Answer;
        env.backend().queue(QStringLiteral("GET"), path, answer);

        WorkProgress &progress = progressOf(work);
        // The progress object is shared between rows, so a run left open by an earlier one would
        // show here.
        QVERIFY(!progress.isRunning());
        bool ended = false;
        bool failed = false;
        // Captures nothing and takes pointers instead, because a coroutine frame keeps the
        // parameters but not the captures of a lambda. The flag ended is set last, so failed is
        // final once ended is seen.
        const auto watch = [](QCoro::Task<> task, bool *ended, bool *failed) -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (...) {
                *failed = true;
            }
            *ended = true;
        };
        // A QCoro task starts at once and runs to its first suspension, before watch awaits it.
        auto task = runWork(work);
        auto watching = watch(std::move(task), &ended, &failed);
        QTRY_VERIFY(progress.isRunning());
        QCOMPARE(progress.text(), text);
        QVERIFY(!progress.isCounted());
        QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
        QVERIFY(!progress.isRunning());
        QCOMPARE(progress.text(), QString());
        QCOMPARE(failed, throws);
        // One request in total: a refused or stalled call is not repeated.
        QCOMPARE(env.backend().count(QStringLiteral("GET"), path), 1);
    }

    // Two refreshes at once: shown until the last has ended.
    void overlappingRunsShowUntilTheLastEnds()
    {
        WorkProgress progress(WorkProgress::Kind::Counted, QStringLiteral("%1 of %2"));
        // Held in an optional so that reset can end this run while the second is still open.
        std::optional<WorkProgress::Run> first(std::in_place, progress, 4);
        first->setDone(1);
        QCOMPARE(progress.text(), QStringLiteral("1 of 4"));
        {
            WorkProgress::Run second(progress, 2);
            // The newer run's count replaces the 1 of 4 of the first.
            QCOMPARE(progress.text(), QStringLiteral("0 of 2"));
            first.reset();
            QVERIFY(progress.isRunning());
        }
        QVERIFY(!progress.isRunning());
        QCOMPARE(progress.text(), QString());
        // Nothing to count: nothing shown.
        WorkProgress::Run empty(progress, 0);
        // A run with a total of 0 does not count as running, even while its object exists.
        QVERIFY(!progress.isRunning());
    }

    // A count that changes faster than a frame is told once a frame; the
    // last one is told before the end.
    void fastCountsAreToldOnceAFrame()
    {
        WorkProgress progress(WorkProgress::Kind::Counted, QStringLiteral("%1 of %2"));
        QStringList told;
        connect(&progress, &WorkProgress::changed, this, [&] { told << progress.text(); });
        std::optional<WorkProgress::Run> run(std::in_place, progress, 1000);
        for (int done = 1; done <= 500; ++done)
            run->setDone(done);
        // The loop never returns to the event loop, so only the start and the first step are told;
        // 2 to 500 wait. The extra parentheses keep the comma in the list from splitting the
        // macro's arguments.
        QCOMPARE(told, (QStringList{"0 of 1000", "1 of 1000"}));
        // Now the event loop runs, and the held steps arrive as a single change carrying the
        // latest count.
        QTRY_COMPARE(told.size(), 3);
        QCOMPARE(told.last(), QStringLiteral("500 of 1000"));
        for (int done = 501; done <= 1000; ++done)
            run->setDone(done);
        run.reset();
        // Three changes were told before the second loop, so its 500 steps and the end may add at
        // most three.
        QVERIFY(told.size() <= 6);
        // Ending the run must first tell the count still held back, then the empty text.
        QCOMPARE(told.mid(told.size() - 2), (QStringList{"1000 of 1000", ""}));
    }
};

QTEST_MAIN(TestWorkProgress)
#include "tst_workprogress.moc"

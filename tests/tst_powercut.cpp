// A power cut at any instant loses no order the cashier was told about.
// The client's programs (orderfault: placements online and offline and
// queue passes; refreshfault: the catalogue, the completed orders, a login)
// run with a library preloaded that logs what a power cut would undo in the
// data folder (tests/powercut/powercut.c). At a cut point, chosen by time
// or by counting the program's syncs, the program is killed and the folder
// rebuilt as the disk would hold it: everything not synced lost, or a random
// part of it kept (powercutrebuild.cpp). Then the client starts on the
// rebuilt folder against the same backend, comes to the selling screen and
// sends its queue; every order told placed or queued before the cut is at
// the backend exactly once, the catalogue and the completed-orders cache
// are each one whole download, and a stored login has its user name.
//
// TARVIK_POWERCUT_CUTS sets the number of cut points of a run (52 by
// default, about half of them on the order road); TARVIK_POWERCUT_LONG=1
// runs the long pass (180).
#include "faults/faultharness.h"
#include "powercutrebuild.h"

#include "database/databasehelper.h"
#include "utils/json.h"

#include <QDir>
#include <QMap>

using namespace FaultHarness;

namespace {

const QString kOrders = u"/orders/app/api/create/"_s;

bool preloadBuilt()
{
    return !QByteArray(POWERCUT_LIBRARY).isEmpty();
}

int cutsOfRun()
{
    const int asked = qEnvironmentVariableIntValue("TARVIK_POWERCUT_CUTS");
    if (asked > 0)
        return asked;
    return qEnvironmentVariableIntValue("TARVIK_POWERCUT_LONG") > 0 ? 180 : 52;
}

// The order road takes half of the cut points, each refresh a sixth.
int cutsOf(const QString &area)
{
    const int total = cutsOfRun();
    return area == u"orders"_s ? total - 3 * (total / 6) : total / 6;
}

// Where and how a program is cut.
struct Plan
{
    int atSync = 0;         // the n-th sync, or 0: by time
    bool afterSync = false; // just after that sync rather than just before it
    int afterMs = 0;        // by time: after so long; by syncs: the bound
    Powercut::Mode mode = Powercut::Mode::AllLost;

    [[nodiscard]] QString text() const
    {
        const QString where = atSync > 0 ? u"%1 sync %2"_s.arg(afterSync ? u"after"_s : u"before"_s).arg(atSync)
                                         : u"at %1 ms"_s.arg(afterMs);
        return where + (mode == Powercut::Mode::AllLost ? u", all unsynced lost"_s : u", a prefix kept"_s);
    }
};

struct Cut
{
    QByteArray phase = "loading";
    QList<qint64> announced; // "cart <id>"
    QList<qint64> told;      // "told <id>"
    int rounds = 0;          // "round <n> ended ..."
    bool cutBySync = false;  // the library cut it (else the test, by time)
    Powercut::Rebuilt rebuilt;
};

// Runs the client's programs under the library, cuts them and rebuilds the
// data folder from the log kept beside it.
class PowerCuts
{
public:
    PowerCuts(TestEnv &env, quint32 seed)
        : m_env(env), m_random(seed), m_logDir(QDir(env.dataDir()).absolutePath() + u"-powercut"_s)
    {
    }
    ~PowerCuts() { QDir(m_logDir).removeRecursively(); }
    PowerCuts(const PowerCuts &) = delete;
    PowerCuts &operator=(const PowerCuts &) = delete;

    // Alternates cuts by time and by syncs, and the two kinds of rebuild.
    Plan plan(int cut, int maxSyncs, int fromMs, int toMs)
    {
        Plan p;
        p.mode = (cut / 2) % 2 == 0 ? Powercut::Mode::AllLost : Powercut::Mode::PrefixKept;
        if (cut % 2 == 1) {
            p.atSync = int(m_random.bounded(1, maxSyncs + 1));
            p.afterSync = m_random.bounded(2) == 1;
            p.afterMs = 20000;
        } else {
            p.afterMs = int(m_random.bounded(fromMs, toMs));
        }
        return p;
    }

    Cut cut(const QString &program, const QStringList &arguments, const Plan &plan)
    {
        QDir(m_logDir).removeRecursively();
        QDir().mkpath(m_logDir);
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LD_PRELOAD"_s, QStringLiteral(POWERCUT_LIBRARY));
        environment.insert(u"POWERCUT_DIR"_s, m_env.dataDir());
        environment.insert(u"POWERCUT_LOG"_s, m_logDir);
        if (plan.atSync > 0) {
            environment.insert(u"POWERCUT_KILL_AT_SYNC"_s, QString::number(plan.atSync));
            environment.insert(u"POWERCUT_KILL_AFTER_SYNC"_s, plan.afterSync ? u"1"_s : u"0"_s);
        }
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForStarted())
            qFatal("%s did not start", qPrintable(program));
        Cut cut;
        if (plan.atSync > 0) {
            cut.cutBySync = process.waitForFinished(plan.afterMs);
        } else {
            QTest::qWait(plan.afterMs);
        }
        if (process.state() == QProcess::Running) {
            ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished();
        } else if (!cut.cutBySync) {
            qFatal("%s ended before it was cut: %s", qPrintable(program), process.readAllStandardOutput().constData());
        }
        if (process.exitStatus() != QProcess::CrashExit)
            qFatal("%s ended by itself (exit code %d)", qPrintable(program), process.exitCode());
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (line.startsWith("phase "))
                cut.phase = line.mid(6);
            else if (line.startsWith("cart "))
                cut.announced.append(line.mid(5).toLongLong());
            else if (line.startsWith("told "))
                cut.told.append(line.mid(5).toLongLong());
            else if (line.startsWith("round "))
                ++cut.rounds;
        }
        cut.rebuilt = Powercut::rebuild(m_env.dataDir(), m_logDir, plan.mode, m_random.generate());
        return cut;
    }

private:
    TestEnv &m_env;
    QRandomGenerator m_random;
    QString m_logDir;
};

qint64 orderOf(const QByteArray &document)
{
    return JsonUtil::parse(document)["invoice"]["invoiceProducts"][0]["id"].get<qint64>();
}

QMap<qint64, int> createdOrders(TestEnv &env)
{
    QMap<qint64, int> created;
    for (const RecordedRequest &request : env.backend().created(kOrders))
        ++created[orderOf(request.body)];
    return created;
}

// What a run found, for the summary line.
struct Tally
{
    QMap<QByteArray, int> cutsIn; // phase -> cuts
    int bySyncs = 0, prefixKept = 0;
    QSet<qint64> told, lost, doubled;
    int failedStarts = 0;
    QStringList faults;

    void count(const Cut &cut, const Plan &plan)
    {
        ++cutsIn[cut.phase];
        bySyncs += cut.cutBySync ? 1 : 0;
        prefixKept += plan.mode == Powercut::Mode::PrefixKept ? 1 : 0;
    }
    [[nodiscard]] QString phases() const
    {
        QStringList parts;
        for (auto it = cutsIn.begin(); it != cutsIn.end(); ++it)
            parts.append(u"%1 %2"_s.arg(QString::fromLatin1(it.key())).arg(it.value()));
        return parts.join(u", "_s);
    }
    void fault(const QString &what)
    {
        qWarning("%s", qPrintable(what));
        faults.append(what);
    }
};

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!preloadBuilt())
            QSKIP("the sanitizers' runtime must come first in a process, before any preloaded library: "
                  "the power-cut test runs in the normal build only");
    }

    // Placements online and offline and queue passes, cut at random points.
    void orderRoad()
    {
        QElapsedTimer clock;
        clock.start();
        TestEnv env;
        scriptBackend(env.backend());
        serveCatalogue(env.backend(), catalogue(u"shop"_s, 1, 50, 1, 5), 0);
        // Long enough that cuts land while a POST is on its way back.
        env.backend().on(kPost, kOrders, FakeResponse{.status = 201, .body = "{}", .delayMs = 10, .headers = {}});
        env.backend().honourIdempotencyKeys(kOrders);
        Harness harness(env, 20261216);
        harness.prepare(/*loggedIn=*/true);
        PowerCuts cuts(env, 20261216);
        Tally tally;
        qint64 next = 1;

        const int count = cutsOf(u"orders"_s);
        for (int i = 0; i < count; ++i) {
            const Plan plan = cuts.plan(i, 60, 50, 900);
            const Cut cut = cuts.cut(QStringLiteral(ORDERFAULT_PROGRAM),
                                     {env.dataDir(), env.backend().hostPort(), QString::number(next),
                                      QString::number(20261216 + i)},
                                     plan);
            tally.count(cut, plan);
            for (qint64 id : cut.announced)
                next = std::max(next, id + 1);
            for (qint64 id : cut.told)
                tally.told.insert(id);

            const Harness::Start start = harness.start({u"--send-queue"_s});
            qInfo("order cut %d in %s (%s): %lld told; %s; start (%lld ms): %s", i, cut.phase.constData(),
                  qPrintable(plan.text()), static_cast<long long>(cut.told.size()), qPrintable(cut.rebuilt.text()),
                  start.ms, qPrintable(start.said()));
            if (start.exitCode != 0 || start.lines.value(3) != u"queue sent"_s) {
                ++tally.failedStarts;
                tally.fault(u"order cut %1: the start failed: %2"_s.arg(i).arg(start.said()));
            }
            checkOrders(env, tally, u"order cut %1"_s.arg(i));
        }

        // One uninterrupted run places what the last cut left in the cart.
        QProcess drain;
        drain.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        drain.start(QStringLiteral(ORDERFAULT_PROGRAM), {env.dataDir(), env.backend().hostPort(), u"--drain"_s});
        QVERIFY(drain.waitForFinished(120000));
        QCOMPARE(drain.exitCode(), 0);
        checkOrders(env, tally, u"after the last run"_s);

        const QMap<qint64, int> created = createdOrders(env);
        qInfo("order road: %d cut points (%s; %d by syncs, %d by time; %d with a prefix of the unsynced "
              "changes kept); orders told placed or queued: %lld; at the backend: %lld; lost: %d; doubled: %d; "
              "starts that failed: %d; %.1f s",
              count, qPrintable(tally.phases()), tally.bySyncs, count - tally.bySyncs, tally.prefixKept,
              static_cast<long long>(tally.told.size()), static_cast<long long>(created.size()), int(tally.lost.size()),
              int(tally.doubled.size()), tally.failedStarts, double(clock.elapsed()) / 1000);
        QVERIFY2(tally.faults.isEmpty(), qPrintable(tally.faults.join(u"\n"_s)));
        for (const char *phase : {"online", "offline", "pass"})
            QVERIFY2(tally.cutsIn.value(phase) > 0, phase);
    }

    void refreshRoad_data()
    {
        QTest::addColumn<QString>("area");
        QTest::newRow("catalogue refresh") << u"catalogue"_s;
        QTest::newRow("completed-orders refresh") << u"completed"_s;
        QTest::newRow("login and logout") << u"login"_s;
    }

    // The refreshes, cut at random points: what they store is one whole
    // download, a login keeps its user name, and the client starts.
    void refreshRoad()
    {
        QFETCH(QString, area);
        QElapsedTimer clock;
        clock.start();
        TestEnv env;
        scriptBackend(env.backend());
        Harness harness(env, 20261217);
        PowerCuts cuts(env, 20261217);
        const Version shop = catalogue(u"shop"_s, 1, 50, 1, 5);
        const Version catalogues[] = {catalogue(u"old"_s, 1, 600, 1, 10), catalogue(u"new"_s, 100001, 700, 101, 12)};
        const Version downloads[] = {completedOrders(u"old"_s, 1, 300), completedOrders(u"new"_s, 50001, 400)};
        // The login's catalogue comes slowly, so that many cuts find the cashier logged in.
        serveCatalogue(env.backend(), area == u"catalogue"_s ? catalogues[0] : shop, area == u"login"_s ? 8 : 0);
        env.backend().on(kGet, kCompleted, FakeResponse{.body = downloads[0].body});
        harness.prepare(/*loggedIn=*/area != u"login"_s);
        if (area != u"login"_s)
            harness.runOnce(area);

        Tally tally;
        int loggedIn = 0;
        const int count = cutsOf(area);
        for (int i = 0; i < count; ++i) {
            const bool slow = i % 4 >= 2;
            const Version &served = catalogues[(i + 1) % 2];
            if (area == u"catalogue"_s)
                serveCatalogue(env.backend(), served, slow ? 15 : 0);
            else if (area == u"completed"_s)
                env.backend().on(kGet, kCompleted, FakeResponse{.body = downloads[(i + 1) % 2].body, .trickleMs = slow ? 15 : 0});
            const Plan plan = cuts.plan(i, 30, 30, slow ? 1500 : 900);
            const Cut cut = cuts.cut(QStringLiteral(REFRESHFAULT_PROGRAM), harness.arguments(area), plan);
            tally.count(cut, plan);
            const QString where = u"%1 cut %2 (%3, after %4 rounds)"_s.arg(area).arg(i).arg(plan.text()).arg(cut.rounds);

            QString stored;
            bool setAside = false, tokenStored = false;
            if (area == u"catalogue"_s) {
                const QString products = whichOf(idsOf(env, u"SELECT product_id FROM tbl_product"_s), catalogues[0], catalogues[1]);
                const QString groups = whichOf(idsOf(env, u"SELECT group_groupid FROM tbl_group"_s), catalogues[0], catalogues[1], true);
                stored = products + u" catalogue"_s;
                if (products.isEmpty() || products != groups)
                    tally.fault(u"%1: products of the %2 catalogue with groups of the %3"_s.arg(where, products, groups));
            } else if (area == u"completed"_s) {
                const QSet<qint64> orders = idsOf(env, u"SELECT id FROM tbl_order"_s);
                stored = whichOf(orders, downloads[0], downloads[1]) + u" download"_s;
                if (stored == u" download"_s || env.sql(u"SELECT order_id FROM tbl_orderproduct"_s).size() != 2 * orders.size())
                    tally.fault(u"%1: the cache is not one whole download (%2 orders)"_s.arg(where).arg(orders.size()));
            } else {
                const Harness::Login login = harness.login();
                setAside = harness.preferencesSetAside();
                tokenStored = !login.token.isEmpty();
                loggedIn += tokenStored ? 1 : 0;
                stored = tokenStored ? u"logged in"_s : u"not logged in"_s;
                if (tokenStored && !PasswordVerifier::verifyNow(login.verifier, kPassword))
                    tally.fault(u"%1: a token is stored without a verifier of the password"_s.arg(where));
                if (tokenStored && login.username != u"cashier1"_s && !setAside)
                    tally.fault(u"%1: a token is stored beside the user name \"%2\""_s.arg(where, login.username));
            }

            const Harness::Start start = harness.start();
            qInfo("%s: %s%s; %s; start (%lld ms): %s", qPrintable(where), qPrintable(stored),
                  setAside ? ", preferences set aside" : "", qPrintable(cut.rebuilt.text()), start.ms,
                  qPrintable(start.said()));
            QStringList expected;
            if (setAside)
                expected = {u"screen ApiPage"_s};
            else if (area == u"login"_s && !tokenStored)
                expected = {u"screen LoginPage"_s};
            else
                expected = {u"screen PinLock"_s, u"screen POSPage"_s,
                            area == u"catalogue"_s ? u"products %1 groups %2"_s.arg(served.ids.size()).arg(served.secondIds.size())
                                                   : u"products 50 groups 5"_s};
            if (start.exitCode != 0 || start.lines.mid(0, expected.size()) != expected) {
                ++tally.failedStarts;
                tally.fault(u"%1: the start failed: %2"_s.arg(where, start.said()));
            }
            if (setAside)
                harness.prepare(/*loggedIn=*/false);
        }
        qInfo("%s: %d cut points (%d by syncs, %d by time; %d with a prefix of the unsynced changes kept%s); "
              "starts that failed: %d; faults: %lld; %.1f s",
              qPrintable(area), count, tally.bySyncs, count - tally.bySyncs, tally.prefixKept,
              area == u"login"_s ? qPrintable(u"; %1 left a login"_s.arg(loggedIn)) : "", tally.failedStarts,
              static_cast<long long>(tally.faults.size()), double(clock.elapsed()) / 1000);
        QVERIFY2(tally.faults.isEmpty(), qPrintable(tally.faults.join(u"\n"_s)));
    }

private:
    // Every order told placed or queued is at the backend once; none twice.
    static void checkOrders(TestEnv &env, Tally &tally, const QString &when)
    {
        const QMap<qint64, int> created = createdOrders(env);
        for (qint64 id : std::as_const(tally.told))
            if (created.value(id) == 0 && !tally.lost.contains(id)) {
                tally.lost.insert(id);
                tally.fault(u"%1: order %2 was told placed or queued and is not at the backend"_s.arg(when).arg(id));
            }
        for (auto it = created.begin(); it != created.end(); ++it)
            if (it.value() > 1 && !tally.doubled.contains(it.key())) {
                tally.doubled.insert(it.key());
                tally.fault(u"%1: order %2 was created %3 times"_s.arg(when).arg(it.key()).arg(it.value()));
            }
    }
};

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"

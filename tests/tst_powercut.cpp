// A power cut at any instant loses no order the cashier was told about.
// The client's programs (orderfault: placements online and offline and
// queue passes; refreshfault: the catalogue, the completed orders, a login)
// run with a library preloaded that logs what a power cut would undo in the
// data folder (tests/powercut/powercut.c). At a cut point, chosen by time
// or by counting the program's syncs, the program is killed and the folder
// rebuilt as the disk would hold it: everything not synced lost, or a random
// prefix of it kept as well (powercutrebuild.cpp). Then the client starts on the
// rebuilt folder against the same backend, comes to the selling screen and
// sends its queue; every order told placed or queued before the cut is at
// the backend exactly once, the catalogue and the completed-orders cache
// are each one whole download, and a stored login has its user name. The
// till's journal holds each order told placed or queued once, every cash
// movement and close the program made, receipt and Z numbers without gaps;
// drained, its totals are those of the orders the backend created.
//
// TARVIK_POWERCUT_CUTS sets the number of cut points of a run (52 by
// default, about half of them on the order road); TARVIK_POWERCUT_LONG=1
// runs the long pass (180); TARVIK_POWERCUT_KEEP=DIR keeps what each cut
// left, its log and the rebuilt folder, and stops at the first fault. Run
// outside ctest, a long pass needs Qt Test's bound per function raised
// (QTEST_FUNCTION_TIMEOUT, in ms; ctest sets it).
#include "faults/faultharness.h"
#include "powercutrebuild.h"
#include "faults/journalcensus.h"

#include "utils/cents.h"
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
                                         : u"%1 ms in"_s.arg(afterMs);
        return where + (mode == Powercut::Mode::AllLost ? u", all unsynced lost"_s : u", a prefix kept"_s);
    }
};

struct Cut
{
    QByteArray phase = "loading";
    QList<qint64> announced; // "cart <id>"
    QList<qint64> told;      // "told <id>"
    QList<qint64> cashMoves; // "cash <row id>"
    QList<qint64> closes;    // "closed <Z>"
    int rounds = 0;          // "round <n> ended ..."
    bool cutBySync = false;  // the library cut it (else the test, by time)
    QByteArray output;
    Powercut::Rebuilt rebuilt;
};

// Runs the client's programs under the library, cuts them and rebuilds the
// data folder from the log kept beside it.
class PowerCuts
{
public:
    PowerCuts(TestEnv &env, quint32 seed)
        : m_env(env)
        , m_random(seed)
        , m_logDir(QDir(env.dataDir()).absolutePath() + u"-powercut"_s)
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
            // Timed from the program's first change of the data folder, so
            // that a loaded machine's slow start takes nothing from it.
            const QFileInfo log(m_logDir + u"/log"_s);
            (void)QTest::qWaitFor(
                [&] { return QFileInfo(log.filePath()).size() > 0 || process.state() != QProcess::Running; }, 60000);
            QTest::qWait(plan.afterMs);
        }
        if (process.state() == QProcess::Running) {
            if (const qint64 pid = process.processId(); pid > 0) // never 0: that would be our own process group
                ::kill(pid_t(pid), SIGKILL);
            process.waitForFinished();
        } else if (!cut.cutBySync) {
            qFatal("%s ended before it was cut: %s", qPrintable(program), process.readAllStandardOutput().constData());
        }
        if (process.exitStatus() != QProcess::CrashExit)
            qFatal("%s ended by itself (exit code %d)", qPrintable(program), process.exitCode());
        cut.output = process.readAllStandardOutput();
        for (const QByteArray &line : cut.output.split('\n')) {
            if (line.startsWith("phase "))
                cut.phase = line.mid(6);
            else if (line.startsWith("cart "))
                cut.announced.append(line.mid(5).toLongLong());
            else if (line.startsWith("told "))
                cut.told.append(line.mid(5).toLongLong());
            else if (line.startsWith("cash "))
                cut.cashMoves.append(line.mid(5).toLongLong());
            else if (line.startsWith("closed "))
                cut.closes.append(line.mid(7).toLongLong());
            else if (line.startsWith("round "))
                ++cut.rounds;
        }
        keep(u"before"_s);
        cut.rebuilt = Powercut::rebuild(m_env.dataDir(), m_logDir, plan.mode, m_random.generate());
        keep(u"rebuilt"_s);
        return cut;
    }

private:
    // With TARVIK_POWERCUT_KEEP=DIR the folder as each cut left it, its log
    // and the rebuilt folder are kept there to look at ("<n>-before", ...).
    void keep(const QString &stage)
    {
        const QString keepDir = qEnvironmentVariable("TARVIK_POWERCUT_KEEP");
        if (keepDir.isEmpty())
            return;
        const QString to = u"%1/%2-%3"_s.arg(keepDir).arg(m_cuts).arg(stage);
        QDir(to).removeRecursively();
        QProcess::execute(u"cp"_s, {u"-a"_s, m_env.dataDir(), to});
        if (stage == u"before"_s)
            QProcess::execute(u"cp"_s, {u"-a"_s, m_logDir, u"%1/%2-log"_s.arg(keepDir).arg(m_cuts)});
        else
            ++m_cuts;
    }

    TestEnv &m_env;
    QRandomGenerator m_random;
    QString m_logDir;
    int m_cuts = 0;
};

qint64 orderOf(const QByteArray &document)
{
    return JsonUtil::parse(document)["invoice"]["invoiceProducts"][0]["id"].get<qint64>();
}

// The keys the backend created an order under.
QStringList keysOf(TestEnv &env, qint64 order)
{
    QStringList keys;
    for (const RecordedRequest &request : env.backend().created(kOrders))
        if (orderOf(request.body) == order)
            for (const auto &[name, value] : request.headers)
                if (name.compare(u"Idempotency-Key"_s, Qt::CaseInsensitive) == 0)
                    keys.append(value);
    return keys;
}

QMap<qint64, int> createdOrders(TestEnv &env)
{
    QMap<qint64, int> created;
    for (const RecordedRequest &request : env.backend().created(kOrders))
        ++created[orderOf(request.body)];
    return created;
}

// What a run found, per kind of rebuild, for the summary lines.
struct Tally
{
    struct PerMode
    {
        int cuts = 0, bySyncs = 0, lost = 0, doubled = 0, failedStarts = 0, faults = 0;
        QSet<qint64> told; // orders told placed or queued in the runs cut so
    };
    PerMode modes[2];
    int current = 0;              // the mode of the last cut
    QMap<QByteArray, int> cutsIn; // phase -> cuts
    QSet<qint64> told, lost, doubled;
    QSet<qint64> cashMoves, closes; // the till's journal: what the programs said they made
    int journalChecks = 0;
    qint64 receiptsChecked = 0, zChecked = 0;
    QStringList faults;

    void count(const Cut &cut, const Plan &plan)
    {
        current = plan.mode == Powercut::Mode::AllLost ? 0 : 1;
        ++modes[current].cuts;
        modes[current].bySyncs += cut.cutBySync ? 1 : 0;
        for (qint64 id : cut.told) {
            modes[current].told.insert(id);
            told.insert(id);
        }
        cashMoves.unite(QSet<qint64>(cut.cashMoves.begin(), cut.cashMoves.end()));
        closes.unite(QSet<qint64>(cut.closes.begin(), cut.closes.end()));
        ++cutsIn[cut.phase];
    }
    [[nodiscard]] int bySyncs() const { return modes[0].bySyncs + modes[1].bySyncs; }
    [[nodiscard]] QString phases() const
    {
        QStringList parts;
        for (auto it = cutsIn.begin(); it != cutsIn.end(); ++it)
            parts.append(u"%1 %2"_s.arg(QString::fromLatin1(it.key())).arg(it.value()));
        return parts.join(u", "_s);
    }
    void failedStart(const QString &what)
    {
        ++modes[current].failedStarts;
        fault(what);
    }
    void fault(const QString &what)
    {
        qWarning("%s", qPrintable(what));
        ++modes[current].faults;
        faults.append(what);
    }
    // One line per kind of rebuild; 'created' is what the backend created.
    void report(const QString &run, const QMap<qint64, int> &created = {}) const
    {
        for (int m = 0; m < 2; ++m) {
            const PerMode &p = modes[m];
            int atBackendOnce = 0;
            for (qint64 id : p.told)
                atBackendOnce += created.value(id) == 1 ? 1 : 0;
            qInfo("%s, %s: %d cut points (%d by syncs, %d by time); orders told placed or queued: %lld, "
                  "at the backend once: %d, lost: %d, doubled: %d; starts that failed: %d; faults: %d",
                  qPrintable(run), m == 0 ? "all unsynced lost" : "a prefix of the unsynced changes kept", p.cuts,
                  p.bySyncs, p.cuts - p.bySyncs, static_cast<long long>(p.told.size()), atBackendOnce, p.lost,
                  p.doubled, p.failedStarts, p.faults);
        }
    }
};

// One refresh under cuts: the backend's versions, the programs, and the
// checks after each cut.
class RefreshArea
{
public:
    RefreshArea(TestEnv &env, QString area, quint32 seed)
        : cuts(env, seed)
        , m_env(env)
        , m_area(std::move(area))
        , m_harness(env, seed)
    {
        scriptBackend(env.backend());
        // The login's catalogue comes slowly, so that many cuts find the cashier logged in.
        serveCatalogue(env.backend(), m_area == u"catalogue"_s ? m_catalogues[0] : m_shop,
                       m_area == u"login"_s ? 8 : 0);
        env.backend().on(kGet, kCompleted, FakeResponse{.body = m_downloads[0].body});
        if (m_area != u"login"_s) {
            m_harness.prepare(/*loggedIn=*/true);
            m_harness.runOnce(m_area);
        }
    }

    void cut(int i, const Plan &plan, bool slow)
    {
        const Version &served = m_catalogues[(i + 1) % 2];
        if (m_area == u"catalogue"_s)
            serveCatalogue(m_env.backend(), served, slow ? 15 : 0);
        else if (m_area == u"completed"_s)
            m_env.backend().on(kGet, kCompleted,
                               FakeResponse{.body = m_downloads[(i + 1) % 2].body, .trickleMs = slow ? 15 : 0});
        else
            startLoggedOut();
        const Cut cut = cuts.cut(QStringLiteral(REFRESHFAULT_PROGRAM), m_harness.arguments(m_area), plan);
        tally.count(cut, plan);
        const QString where = u"%1 cut %2 (%3, after %4 rounds)"_s.arg(m_area).arg(i).arg(plan.text()).arg(cut.rounds);

        QString stored;
        bool setAside = false, tokenStored = false;
        if (m_area == u"catalogue"_s) {
            const QString products =
                whichOf(idsOf(m_env, u"SELECT product_id FROM tbl_product"_s), m_catalogues[0], m_catalogues[1]);
            const QString groups =
                whichOf(idsOf(m_env, u"SELECT group_groupid FROM tbl_group"_s), m_catalogues[0], m_catalogues[1], true);
            stored = products + u" catalogue"_s;
            if (products.isEmpty() || products != groups)
                tally.fault(
                    u"%1: products of the \"%2\" catalogue with groups of the \"%3\""_s.arg(where, products, groups));
        } else if (m_area == u"completed"_s) {
            const QSet<qint64> orders = idsOf(m_env, u"SELECT id FROM tbl_order"_s);
            stored = whichOf(orders, m_downloads[0], m_downloads[1]) + u" download"_s;
            if (stored == u" download"_s
                || m_env.sql(u"SELECT order_id FROM tbl_orderproduct"_s).size() != 2 * orders.size())
                tally.fault(u"%1: the cache is not one whole download (%2 orders)"_s.arg(where).arg(orders.size()));
        } else {
            const Harness::Login login = m_harness.login();
            setAside = m_harness.preferencesSetAside();
            tokenStored = !login.token.isEmpty();
            loggedIn += tokenStored ? 1 : 0;
            stored = tokenStored ? u"logged in"_s : u"not logged in"_s;
            if (tokenStored && !PasswordVerifier::verifyNow(login.verifier, kPassword))
                tally.fault(u"%1: a token is stored without a verifier of the password"_s.arg(where));
            if (tokenStored && login.username != u"cashier1"_s && !setAside)
                tally.fault(u"%1: a token is stored beside the user name \"%2\""_s.arg(where, login.username));
        }

        const Harness::Start start = m_harness.start();
        qInfo("%s: %s%s; %s; start (%lld ms): %s", qPrintable(where), qPrintable(stored),
              setAside ? ", preferences set aside" : "", qPrintable(cut.rebuilt.text()), start.ms,
              qPrintable(start.said()));
        QStringList expected;
        if (setAside)
            expected = {u"screen ApiPage"_s};
        else if (m_area == u"login"_s && !tokenStored)
            expected = {u"screen LoginPage"_s};
        else
            expected = {u"screen PinLock"_s, u"screen POSPage"_s,
                        m_area == u"catalogue"_s
                            ? u"products %1 groups %2"_s.arg(served.ids.size()).arg(served.secondIds.size())
                            : u"products 50 groups 5"_s};
        if (start.exitCode != 0 || start.lines.mid(0, expected.size()) != expected) {
            tally.failedStart(u"%1: the start failed: %2"_s.arg(where, start.said()));
        }
    }

    PowerCuts cuts;
    Tally tally;
    int loggedIn = 0;

private:
    // A login cut starts from a folder that never held one (and a credential
    // store without a token): the first login of a till, the one whose user
    // name a cut could take while its token stayed.
    void startLoggedOut()
    {
        QDir(m_env.dataDir()).removeRecursively();
        QDir().mkpath(m_env.dataDir());
        OfflineData::resetForTesting();
        for (const QString &key : {u"token"_s, u"password"_s})
            TestEnv::wait(OfflineData::deleteOfflineData(key));
        m_harness.prepare(/*loggedIn=*/false);
    }

    TestEnv &m_env;
    QString m_area;
    Harness m_harness;
    const Version m_shop = catalogue(u"shop"_s, 1, 50, 1, 5);
    const Version m_catalogues[2] = {catalogue(u"old"_s, 1, 600, 1, 10), catalogue(u"new"_s, 100001, 700, 101, 12)};
    const Version m_downloads[2] = {completedOrders(u"old"_s, 1, 300), completedOrders(u"new"_s, 50001, 400)};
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
            const Cut cut = cuts.cut(
                QStringLiteral(ORDERFAULT_PROGRAM),
                {env.dataDir(), env.backend().hostPort(), QString::number(next), QString::number(20261216 + i)}, plan);
            tally.count(cut, plan);
            for (qint64 id : cut.announced)
                next = std::max(next, id + 1);

            const Harness::Start start = harness.start({u"--send-queue"_s});
            qInfo("order cut %d in %s (%s): %lld told; %s; start (%lld ms): %s", i, cut.phase.constData(),
                  qPrintable(plan.text()), static_cast<long long>(cut.told.size()), qPrintable(cut.rebuilt.text()),
                  start.ms, qPrintable(start.said()));
            if (start.exitCode != 0 || start.lines.value(3) != u"queue sent"_s) {
                tally.failedStart(u"order cut %1: the start failed: %2"_s.arg(i).arg(start.said()));
            }
            const int faults = int(tally.faults.size());
            checkOrders(env, tally, u"order cut %1"_s.arg(i));
            checkJournal(env, tally, u"order cut %1"_s.arg(i));
            if (tally.faults.size() > faults)
                qInfo("the program said: %s", cut.output.simplified().constData());
            // What is kept to look at is the first fault's.
            if (!tally.faults.isEmpty() && qEnvironmentVariableIsSet("TARVIK_POWERCUT_KEEP"))
                break;
        }

        // One uninterrupted run places what the last cut left in the cart.
        QProcess drain;
        drain.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        drain.start(QStringLiteral(ORDERFAULT_PROGRAM), {env.dataDir(), env.backend().hostPort(), u"--drain"_s});
        QVERIFY(drain.waitForFinished(120000));
        QCOMPARE(drain.exitCode(), 0);
        checkOrders(env, tally, u"after the last run"_s);
        checkJournal(env, tally, u"after the last run"_s);

        const QMap<qint64, int> created = createdOrders(env);
        // Drained, the journal holds every order the backend created, once,
        // placed or sent, and their totals agree to the cent.
        const JournalCensus::Census journal = JournalCensus::read(env);
        qint64 journalCents = 0, createdCents = 0;
        for (auto it = created.begin(); it != created.end(); ++it) {
            const QStringList states = journal.states.value(it.key());
            if (states != QStringList{u"placed"_s} && states != QStringList{u"sent"_s})
                tally.fault(
                    u"order %1 is at the backend with the journal rows %2"_s.arg(it.key()).arg(states.join(u',')));
        }
        for (const qint64 total : journal.totals)
            journalCents += total;
        for (const RecordedRequest &request : env.backend().created(kOrders))
            createdCents += Cents::fromDouble(JsonUtil::parse(request.body)["total"].get<double>()).value_or(0);
        if (journal.states.size() != created.size() || journalCents != createdCents)
            tally.fault(u"the journal holds %1 orders, %2; the backend created %3, %4"_s.arg(journal.states.size())
                            .arg(Cents::text(journalCents))
                            .arg(created.size())
                            .arg(Cents::text(createdCents)));
        qInfo("till journal: checked after %d cuts; at the end %lld order rows (%lld told), %lld cash movements "
              "(%lld said), %lld Zs (%lld said); receipt numbers checked %lld times, Z numbers %lld times; "
              "journal totals %s, created %s",
              tally.journalChecks, static_cast<long long>(journal.states.size()),
              static_cast<long long>(tally.told.size()), static_cast<long long>(journal.cashMoves.size()),
              static_cast<long long>(tally.cashMoves.size()), static_cast<long long>(journal.zNumbers.size()),
              static_cast<long long>(tally.closes.size()), static_cast<long long>(tally.receiptsChecked),
              static_cast<long long>(tally.zChecked), qPrintable(Cents::text(journalCents)),
              qPrintable(Cents::text(createdCents)));
        qInfo("order road: %d cut points (%s); orders told placed or queued: %lld; at the backend: %lld; "
              "lost: %lld; doubled: %lld; %.1f s",
              count, qPrintable(tally.phases()), static_cast<long long>(tally.told.size()),
              static_cast<long long>(created.size()), static_cast<long long>(tally.lost.size()),
              static_cast<long long>(tally.doubled.size()), double(clock.elapsed()) / 1000);
        tally.report(u"order road"_s, created);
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
        RefreshArea road(env, area, 20261217);
        const int count = cutsOf(area);
        for (int i = 0; i < count; ++i) {
            const bool slow = i % 4 >= 2;
            road.cut(i, road.cuts.plan(i, 30, 30, slow ? 1500 : 900), slow);
            if (!road.tally.faults.isEmpty() && qEnvironmentVariableIsSet("TARVIK_POWERCUT_KEEP"))
                break;
        }
        qInfo("%s: %d cut points%s; %.1f s", qPrintable(area), count,
              area == u"login"_s ? qPrintable(u" (%1 left a login)"_s.arg(road.loggedIn)) : "",
              double(clock.elapsed()) / 1000);
        road.tally.report(area);
        QVERIFY2(road.tally.faults.isEmpty(), qPrintable(road.tally.faults.join(u"\n"_s)));
    }

    // Cut points that found a fault, kept as they were.
    void keptCuts_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("atSync");
        QTest::addColumn<bool>("afterSync");
        // The login's user name was renamed into place without its folder
        // synced: a cut once the token was stored, before the new database
        // synced the folder, brought back the preferences without the name
        // (found after the 5th sync and before the 7th).
        QTest::newRow("login: after sync 5") << u"login"_s << 5 << true;
        QTest::newRow("login: before sync 6") << u"login"_s << 6 << false;
        QTest::newRow("login: after sync 6") << u"login"_s << 6 << true;
        QTest::newRow("login: before sync 7") << u"login"_s << 7 << false;
    }

    void keptCuts()
    {
        QFETCH(QString, area);
        QFETCH(int, atSync);
        QFETCH(bool, afterSync);
        TestEnv env;
        RefreshArea road(env, area, 20261218);
        road.cut(0, Plan{.atSync = atSync, .afterSync = afterSync, .afterMs = 20000, .mode = Powercut::Mode::AllLost},
                 false);
        QVERIFY2(road.tally.faults.isEmpty(), qPrintable(road.tally.faults.join(u"\n"_s)));
        QCOMPARE(road.tally.bySyncs(), 1);
    }

private:
    // The till's journal after a cut and a start: one row per order told
    // placed or queued, every cash movement and close the program made kept,
    // receipt and Z numbers without gaps, one Z per closed shift.
    static void checkJournal(TestEnv &env, Tally &tally, const QString &when)
    {
        const JournalCensus::Census journal = JournalCensus::read(env);
        ++tally.journalChecks;
        tally.receiptsChecked += journal.receipts.size();
        tally.zChecked += journal.zNumbers.size();
        QStringList found = JournalCensus::faults(journal);
        for (qint64 id : std::as_const(tally.told))
            if (journal.states.value(id).size() != 1)
                found << u"order %1 was told placed or queued and has %2 journal rows"_s.arg(id).arg(
                    journal.states.value(id).size());
        for (qint64 id : std::as_const(tally.cashMoves))
            if (!journal.cashMoves.contains(id))
                found << u"cash movement %1 was made and is not in the journal"_s.arg(id);
        for (qint64 z : std::as_const(tally.closes))
            if (!journal.zNumbers.contains(z))
                found << u"Z %1 was made and is not stored"_s.arg(z);
        for (const QString &fault : found)
            tally.fault(u"%1: %2"_s.arg(when, fault));
    }

    // Every order told placed or queued is at the backend once; none twice.
    static void checkOrders(TestEnv &env, Tally &tally, const QString &when)
    {
        const QMap<qint64, int> created = createdOrders(env);
        for (qint64 id : std::as_const(tally.told))
            if (created.value(id) == 0 && !tally.lost.contains(id)) {
                tally.lost.insert(id);
                ++tally.modes[tally.current].lost;
                tally.fault(u"%1: order %2 was told placed or queued and is not at the backend"_s.arg(when).arg(id));
            }
        for (auto it = created.begin(); it != created.end(); ++it)
            if (it.value() > 1 && !tally.doubled.contains(it.key())) {
                tally.doubled.insert(it.key());
                ++tally.modes[tally.current].doubled;
                tally.fault(u"%1: order %2 was created %3 times (keys %4)"_s.arg(when)
                                .arg(it.key())
                                .arg(it.value())
                                .arg(keysOf(env, it.key()).join(u", "_s)));
            }
    }
};

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"

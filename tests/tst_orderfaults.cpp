// Never lose an order, never create one twice: a program places orders
// online and offline and runs queue passes against the fake backend, which
// honours "Idempotency-Key", while it is killed (SIGKILL) at random points.
// After each kill every order is in the cart, in the queue with its
// document, or created by the backend, and nowhere twice; it may be both
// created and still in the cart or the queue (the kill came between the
// backend's answer and the local change), and the next send of that order
// is then answered from its key. At every third kill point a second copy
// is started on the same folder meanwhile: it must leave the folder alone
// while the first runs, and take it over once the first was killed. At the
// end one uninterrupted run sends what is left: every order is created
// exactly once. The till's journal agrees after every kill: one row per
// order told placed or queued, receipt and Z numbers without gaps, every cash
// movement and close made kept; drained, its totals are the backend's. Every
// order placed or queued also gets its kitchen ticket at a virtual kitchen
// printer: each order's ticket arrives whole, and at most one copy of it is
// unmarked (a send cut off by a kill prints again marked as a repeat); none
// is lost.
#include "checkoutfixture.h"
#include "escposreader.h"
#include "faults/journalcensus.h"
#include "virtualprinter.h"

#include "utils/cents.h"
#include "utils/json.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace Checkout;

namespace {

struct Census
{
    QMap<qint64, int> cart;
    QMap<qint64, int> queued;  // rows whose document is stored
    QMap<qint64, int> created; // orders the backend created
    QMap<qint64, int> posts;   // POSTs the backend received
    int rowsWithoutDocument = 0;
    bool storeReadable = true;
};

qint64 orderId(const QByteArray &document)
{
    return JsonUtil::parse(document)["invoice"]["invoiceProducts"][0]["id"].get<qint64>();
}

Census census(TestEnv &env)
{
    Census c;
    for (const QStringList &row : env.sql(QStringLiteral("SELECT cart_productid FROM tbl_cart")))
        ++c.cart[row[0].toLongLong()];
    Json store = Json::object();
    QFile file(env.dataDir() + QStringLiteral("/order.json"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        store = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        c.storeReadable = !store.is_discarded() && store.is_object();
    }
    for (const QStringList &row : env.sql(QStringLiteral("SELECT key FROM tbl_datalist"))) {
        const std::string key = row[0].toStdString();
        if (c.storeReadable && store.contains(key))
            ++c.queued[orderId(QByteArray::fromStdString(store[key].dump()))];
        else
            ++c.rowsWithoutDocument;
    }
    for (const RecordedRequest &request : env.backend().requests(QStringLiteral("POST"), kOrders))
        ++c.posts[orderId(request.body)];
    for (const RecordedRequest &request : env.backend().created(kOrders))
        ++c.created[orderId(request.body)];
    return c;
}

QString describe(qint64 id, const Census &c)
{
    return QStringLiteral("order %1: cart %2, queued %3, created %4, posted %5")
        .arg(id)
        .arg(c.cart.value(id))
        .arg(c.queued.value(id))
        .arg(c.created.value(id))
        .arg(c.posts.value(id));
}

int countAbove(const QMap<qint64, int> &counts, int limit)
{
    int above = 0;
    for (int count : counts)
        above += count > limit ? 1 : 0;
    return above;
}

// What the killed program printed: the orders it put in the cart, and the
// step it was in when it was killed.
struct Output
{
    QList<qint64> announced;
    QList<qint64> told;           // "told <id>"
    QList<qint64> cashMoves;      // "cash <row id>"
    QList<qint64> closes;         // "closed <Z>"
    QByteArray phase = "loading"; // killed before its main() began
    bool refused = false;         // found the folder held by another copy
};

Output readOutput(const QByteArray &printed)
{
    Output output;
    for (const QByteArray &line : printed.split('\n')) {
        if (line.startsWith("cart "))
            output.announced.append(line.mid(5).toLongLong());
        else if (line.startsWith("told "))
            output.told.append(line.mid(5).toLongLong());
        else if (line.startsWith("cash "))
            output.cashMoves.append(line.mid(5).toLongLong());
        else if (line.startsWith("closed "))
            output.closes.append(line.mid(7).toLongLong());
        else if (line.startsWith("phase "))
            output.phase = line.mid(6);
        else if (line == "already running")
            output.refused = true;
    }
    return output;
}

// What the till's journal must say of the orders after a kill: one row for
// each order told placed or queued, a queued order's row queued (or set
// aside), no row for an order still in the cart; every cash movement and
// close the program said it made; numbers without gaps (JournalCensus).
QStringList journalFaults(const Census &c, const JournalCensus::Census &j, const QSet<qint64> &told,
                          const QSet<qint64> &cashMoves, const QSet<qint64> &closes)
{
    QStringList found = JournalCensus::faults(j);
    for (qint64 id : told)
        if (j.states.value(id).size() != 1)
            found << QStringLiteral("order %1 was told placed or queued and has %2 journal rows")
                         .arg(id)
                         .arg(j.states.value(id).size());
    for (auto it = c.queued.begin(); it != c.queued.end(); ++it) {
        const QStringList states = j.states.value(it.key());
        if (states.size() != 1 || (states[0] != u"queued" && states[0] != u"setaside"))
            found << QStringLiteral("queued order %1 has the journal rows %2").arg(it.key()).arg(states.join(u','));
    }
    for (auto it = j.states.begin(); it != j.states.end(); ++it) {
        if (c.cart.value(it.key()) > 0)
            found << QStringLiteral("order %1 is in the journal and still in the cart").arg(it.key());
        if (it.value().value(0) == u"queued" && c.queued.value(it.key()) == 0)
            found << QStringLiteral("order %1 is queued in the journal and not in the queue").arg(it.key());
    }
    for (qint64 id : cashMoves)
        if (!j.cashMoves.contains(id))
            found << QStringLiteral("cash movement %1 was made and is not in the journal").arg(id);
    for (qint64 z : closes)
        if (!j.zNumbers.contains(z))
            found << QStringLiteral("Z %1 was made and is not stored").arg(z);
    return found;
}

// The orders' totals in cents, as the backend created them.
qint64 createdCents(TestEnv &env)
{
    qint64 cents = 0;
    for (const RecordedRequest &request : env.backend().created(kOrders))
        cents += Cents::fromDouble(JsonUtil::parse(request.body)["total"].get<double>()).value_or(0);
    return cents;
}

// The kitchen printer on a thread of its own: it answers while the test
// waits for a program without an event loop.
class KitchenPrinter
{
public:
    KitchenPrinter()
    {
        m_printer->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_printer, [this] { m_printer->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~KitchenPrinter()
    {
        QMetaObject::invokeMethod(
            m_printer, [this] { delete m_printer; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    [[nodiscard]] QString address() const
    {
        QString address;
        QMetaObject::invokeMethod(
            m_printer, [&] { address = m_printer->address(); }, Qt::BlockingQueuedConnection);
        return address;
    }
    [[nodiscard]] QList<QByteArray> jobs() const
    {
        QList<QByteArray> jobs;
        QMetaObject::invokeMethod(
            m_printer, [&] { jobs = m_printer->jobs(); }, Qt::BlockingQueuedConnection);
        return jobs;
    }

private:
    QThread m_thread;
    VirtualPrinter *m_printer = new VirtualPrinter;
};

// The whole tickets the kitchen printer took, by order: how many copies,
// and how many of them said they repeat a send that was cut off.
struct Tickets
{
    QMap<qint64, int> whole;
    QMap<qint64, int> repeats;
    int torn = 0; // cut off by a kill while the printer took it
};

Tickets ticketsOf(const QList<QByteArray> &jobs)
{
    static const QRegularExpression line(QStringLiteral("^1 x Fault order (\\d+)$"));
    Tickets tickets;
    for (const QByteArray &job : jobs) {
        const EscPosPrintout printout = EscPosReader::read(job);
        if (printout.cuts != 1) {
            ++tickets.torn;
            continue;
        }
        for (const QString &text : printout.lines) {
            const QRegularExpressionMatch match = line.match(text);
            if (!match.hasMatch())
                continue;
            const qint64 id = match.captured(1).toLongLong();
            ++tickets.whole[id];
            if (printout.lines.value(0) == u"REPEAT: MAY HAVE PRINTED")
                ++tickets.repeats[id];
        }
    }
    return tickets;
}

} // namespace

class TestOrderFaults : public QObject
{
    Q_OBJECT

private slots:
    void killedAtRandomPoints()
    {
        QElapsedTimer clock;
        clock.start();
        TestEnv env;
        env.backend().onJson(QStringLiteral("GET"), kSession, 200, {{"id", 42}, {"is_closed", false}});
        // Long enough that kills land while a POST is on its way back.
        env.backend().on(QStringLiteral("POST"), kOrders,
                         FakeResponse{.status = 201, .body = "{}", .delayMs = 10, .headers = {}});
        env.backend().honourIdempotencyKeys(kOrders);
        const int killPoints = qEnvironmentVariableIntValue("TARVIK_FAULT_KILLS") > 0
            ? qEnvironmentVariableIntValue("TARVIK_FAULT_KILLS")
            : 200;
        // The folder starts as a copy killed while making its lock file
        // leaves it: a lock naming no owner. Copies killed while they wait
        // to take it over must not keep the next ones waiting for ever.
        {
            QFile lock(env.dataDir() + QStringLiteral("/tarvik.lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        KitchenPrinter kitchen;
        qputenv("TARVIK_FAULT_KITCHEN", kitchen.address().toUtf8());
        auto forget = qScopeGuard([] { qunsetenv("TARVIK_FAULT_KITCHEN"); });
        QRandomGenerator random(20240305);
        QSet<qint64> told, cashMoves, closes; // what the programs said they did
        int journalChecks = 0;
        qint64 receiptsChecked = 0, zChecked = 0;
        QStringList journalProblems;
        QSet<qint64> orders;           // every order seen in the cart, the queue or the backend
        QMap<QByteArray, int> killsIn; // phase -> kills
        qint64 next = 1;
        int secondRefused = 0, secondTookOver = 0;
        const auto start = [&](QProcess &program, qint64 firstId) {
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(QStringLiteral(ORDERFAULT_PROGRAM),
                          {env.dataDir(), env.backend().hostPort(), QString::number(firstId),
                           QString::number(random.generate())});
            return program.waitForStarted();
        };

        for (int kill = 0; kill < killPoints; ++kill) {
            QProcess program;
            QVERIFY(start(program, next));
            // The kill time counts from a point of the program's own progress,
            // so that every step gets its kills on a fast machine and under
            // the sanitizers alike: from the launch (a kill while loading),
            // from main() (the folder being taken), or, mostly, from its work.
            QByteArray programOut;
            // A cash movement or a close is over in a few milliseconds: some
            // kills count from its start, a moment later.
            const quint32 anchor = random.bounded(20u);
            const bool tillStep = anchor >= 5 && anchor < 8;
            if (anchor >= 2) {
                const QByteArray from = anchor < 5 ? "phase start" : tillStep ? "phase c" : "phase o";
                const auto reached = [&] {
                    programOut += program.readAllStandardOutput();
                    return programOut.contains(from) || (!tillStep && programOut.contains("phase pass"))
                        || program.state() == QProcess::NotRunning;
                };
                QVERIFY2(QTest::qWaitFor(reached, 120000), "the program made no progress");
            }
            // A second copy on the same folder, started while the first runs
            // (or is starting); its orders get ids of their own.
            QProcess second;
            QByteArray secondOut;
            const bool withSecond = kill % 3 == 2;
            // Every other second copy is let run until it has decided (refused,
            // or the folder taken and work begun) before the first is killed,
            // however slowly it loads; the others race the kill.
            const bool secondDecides = withSecond && (kill / 3) % 2 == 0;
            const int wait = tillStep ? int(random.bounded(0, 8)) : int(random.bounded(20, 600));
            const int secondAfter = withSecond ? int(random.bounded(0, wait)) : 0;
            QTest::qWait(secondAfter);
            if (withSecond) {
                QVERIFY(start(second, next + 1000000));
                const auto decided = [&] {
                    secondOut += second.readAllStandardOutput();
                    return second.state() == QProcess::NotRunning || secondOut.contains("phase o")
                        || secondOut.contains("phase pass");
                };
                if (secondDecides)
                    QVERIFY2(QTest::qWaitFor(decided, 120000), "the second copy neither ended nor began to work");
            }
            QTest::qWait(wait - secondAfter);
            // A second copy started at once may have taken the folder first:
            // then the first is the one refused, and has ended by itself.
            if (program.state() != QProcess::NotRunning) {
                if (const qint64 pid = program.processId(); pid > 0) // never 0: our own process group
                    ::kill(pid_t(pid), SIGKILL);
                QVERIFY(program.waitForFinished());
            }
            if (withSecond) {
                // Refused by then, or about to take the folder over.
                QTest::qWait(int(random.bounded(0, 300)));
                if (second.state() != QProcess::NotRunning) {
                    if (const qint64 pid = second.processId(); pid > 0) // never 0: our own process group
                        ::kill(pid_t(pid), SIGKILL);
                    QVERIFY(second.waitForFinished());
                }
            }
            const Output output = readOutput(programOut + program.readAllStandardOutput());
            QVERIFY2(program.exitStatus() == QProcess::CrashExit || output.refused || withSecond,
                     "the program ended by itself");
            ++killsIn[output.phase];
            for (qint64 id : output.announced)
                orders.insert(id);
            told.unite(QSet<qint64>(output.told.begin(), output.told.end()));
            cashMoves.unite(QSet<qint64>(output.cashMoves.begin(), output.cashMoves.end()));
            closes.unite(QSet<qint64>(output.closes.begin(), output.closes.end()));
            if (withSecond) {
                const Output other = readOutput(secondOut + second.readAllStandardOutput());
                if (other.refused) {
                    ++secondRefused;
                    QVERIFY(other.announced.isEmpty());
                } else if (other.phase != "start" && other.phase != "loading")
                    ++secondTookOver;
                for (qint64 id : other.announced)
                    orders.insert(id);
                told.unite(QSet<qint64>(other.told.begin(), other.told.end()));
                cashMoves.unite(QSet<qint64>(other.cashMoves.begin(), other.cashMoves.end()));
                closes.unite(QSet<qint64>(other.closes.begin(), other.closes.end()));
            }

            const Census c = census(env);
            QVERIFY2(c.storeReadable, "order.json is not a whole JSON object");
            QCOMPARE(c.rowsWithoutDocument, 0);
            for (const auto *map : {&c.cart, &c.queued, &c.created})
                for (auto it = map->begin(); it != map->end(); ++it)
                    orders.insert(it.key());
            for (qint64 id : std::as_const(orders)) {
                const int cart = c.cart.value(id), queued = c.queued.value(id), created = c.created.value(id);
                QVERIFY2(cart + queued + created >= 1, qPrintable(QStringLiteral("lost: ") + describe(id, c)));
                QVERIFY2(cart <= 1 && queued <= 1, qPrintable(describe(id, c)));
                QVERIFY2(created <= 1, qPrintable(QStringLiteral("doubled: ") + describe(id, c)));
                QVERIFY2(!(cart && queued), qPrintable(describe(id, c)));
                next = std::max(next, id + 1);
            }
            const JournalCensus::Census j = JournalCensus::read(env);
            const QStringList problems = journalFaults(c, j, told, cashMoves, closes);
            ++journalChecks;
            receiptsChecked += j.receipts.size();
            zChecked += j.zNumbers.size();
            if (!problems.isEmpty())
                journalProblems << QStringLiteral("kill %1 in %2: %3")
                                       .arg(kill)
                                       .arg(QString::fromLatin1(output.phase), problems.join(u"; "));
            QVERIFY2(journalProblems.isEmpty(), qPrintable(journalProblems.join(u'\n')));
        }

        // One uninterrupted run sends what is queued and places the cart.
        QProcess drain;
        drain.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        drain.start(QStringLiteral(ORDERFAULT_PROGRAM),
                    {env.dataDir(), env.backend().hostPort(), QStringLiteral("--drain")});
        QVERIFY(drain.waitForFinished(120000));
        QVERIFY2(drain.exitCode() == 0,
                 qPrintable(QStringLiteral("the drain ended with %1, saying: %2")
                                .arg(drain.exitCode())
                                .arg(QString::fromLocal8Bit(drain.readAllStandardOutput()).simplified())));
        const Census c = census(env);
        QVERIFY(c.queued.isEmpty());
        QVERIFY(c.cart.isEmpty());
        for (qint64 id : std::as_const(orders))
            QVERIFY2(c.created.value(id) == 1, qPrintable(describe(id, c)));
        const int doubled = countAbove(c.created, 1);
        const int sentTwice = countAbove(c.posts, 1);
        // Drained, the journal holds every order the backend created, once,
        // placed or sent, and their totals agree to the cent.
        const JournalCensus::Census j = JournalCensus::read(env);
        QCOMPARE(journalFaults(c, j, told, cashMoves, closes), QStringList());
        for (auto it = c.created.begin(); it != c.created.end(); ++it) {
            const QStringList states = j.states.value(it.key());
            QVERIFY2(states == QStringList{QStringLiteral("placed")} || states == QStringList{QStringLiteral("sent")},
                     qPrintable(QStringLiteral("order %1: journal rows %2").arg(it.key()).arg(states.join(u','))));
        }
        QCOMPARE(j.states.size(), c.created.size());
        qint64 journalCents = 0;
        for (const qint64 total : j.totals)
            journalCents += total;
        QCOMPARE(journalCents, createdCents(env));

        // Every order's ticket arrived whole; a second copy only ever as a
        // marked repeat; no ticket of an order nobody placed.
        const Tickets tickets = ticketsOf(kitchen.jobs());
        int once = 0, repeated = 0;
        for (qint64 id : std::as_const(orders)) {
            const int whole = tickets.whole.value(id), repeats = tickets.repeats.value(id);
            QVERIFY2(whole >= 1, qPrintable(QStringLiteral("no kitchen ticket: ") + describe(id, c)));
            QVERIFY2(whole - repeats <= 1,
                     qPrintable(QStringLiteral("kitchen ticket printed twice unmarked: ") + describe(id, c)));
            once += whole == 1 ? 1 : 0;
            repeated += repeats > 0 ? 1 : 0;
        }
        for (auto it = tickets.whole.begin(); it != tickets.whole.end(); ++it)
            QVERIFY2(orders.contains(it.key()), qPrintable(QStringLiteral("a ticket for order %1").arg(it.key())));
        qInfo("kitchen tickets: %lld orders, %d printed once, %d printed again marked as a repeat, %d torn sends, "
              "0 lost",
              static_cast<long long>(orders.size()), once, repeated, tickets.torn);

        QStringList phases;
        for (auto it = killsIn.begin(); it != killsIn.end(); ++it)
            phases.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(it.key())).arg(it.value()));
        qInfo("kill points: %d (%s); orders: %lld; accepted by the backend: %lld; doubled at the backend: %d; "
              "sent twice: %d; second copies: %d refused, %d took the folder over; run time: %.1f s",
              killPoints, qPrintable(phases.join(QStringLiteral(", "))), static_cast<long long>(orders.size()),
              static_cast<long long>(c.created.size()), doubled, sentTwice, secondRefused, secondTookOver,
              double(clock.elapsed()) / 1000);
        qInfo("till journal: checked after %d kills; at the end %lld order rows (%lld told), %lld cash movements "
              "(%lld said), %lld Zs (%lld said); receipt numbers checked %lld times, Z numbers %lld times; "
              "lost 0, doubled 0, gaps 0; journal totals %s = created %s",
              journalChecks, static_cast<long long>(j.states.size()), static_cast<long long>(told.size()),
              static_cast<long long>(j.cashMoves.size()), static_cast<long long>(cashMoves.size()),
              static_cast<long long>(j.zNumbers.size()), static_cast<long long>(closes.size()),
              static_cast<long long>(receiptsChecked), static_cast<long long>(zChecked),
              qPrintable(Cents::text(journalCents)), qPrintable(Cents::text(createdCents(env))));
        QCOMPARE(doubled, 0);
        QVERIFY(c.created.size() > killPoints / 4);
        // Kills landed in every kind of step (start-up is reported, too rare to require).
        for (const char *phase : {"online", "offline", "pass"})
            QVERIFY2(
                killsIn.value(phase) > 0,
                qPrintable(QStringLiteral("no kill while %1: the copies got no further").arg(QLatin1String(phase))));
        QVERIFY2(killsIn.value("cash") + killsIn.value("close") > 0, "no kill in a cash movement or a close");
        QVERIFY(killPoints < 3 || secondRefused > 0);
    }
};

QTEST_GUILESS_MAIN(TestOrderFaults)
#include "tst_orderfaults.moc"

// Never lose an order: a program places orders offline and runs queue
// passes against the fake backend while it is killed (SIGKILL) at random
// points. After each kill every order must be exactly once in the cart, in
// the queue with its document, or accepted by the backend. The one allowed
// exception is the order in flight when a pass was killed: accepted, with
// its queue row still there, so it is sent once more.
#include "checkoutfixture.h"

#include "utils/json.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

using namespace Checkout;

namespace {

struct Census
{
    QMap<qint64, int> cart;
    QMap<qint64, int> queued;   // rows whose document is stored
    QMap<qint64, int> accepted; // POSTs the backend answered 201
    int rowsWithoutDocument = 0;
    bool storeReadable = true;
};

qint64 orderId(const Json &document)
{
    return document["invoice"]["invoiceProducts"][0]["id"].get<qint64>();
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
            ++c.queued[orderId(store[key])];
        else
            ++c.rowsWithoutDocument;
    }
    for (const RecordedRequest &request : env.backend().requests(QStringLiteral("POST"), kOrders))
        ++c.accepted[orderId(JsonUtil::parse(request.body))];
    return c;
}

QString describe(qint64 id, const Census &c)
{
    return QStringLiteral("order %1: cart %2, queued %3, accepted %4")
        .arg(id)
        .arg(c.cart.value(id))
        .arg(c.queued.value(id))
        .arg(c.accepted.value(id));
}

} // namespace

class TestOrderFaults : public QObject
{
    Q_OBJECT

private slots:
    void killedAtRandomPoints()
    {
        TestEnv env;
        env.backend().onJson(QStringLiteral("GET"), kSession, 200, {{"id", 42}, {"is_closed", false}});
        env.backend().on(QStringLiteral("POST"), kOrders, FakeResponse{.status = 201, .body = "{}", .delayMs = 3, .headers = {}});
        const int killPoints = qEnvironmentVariableIntValue("TARVIK_FAULT_KILLS") > 0
                                   ? qEnvironmentVariableIntValue("TARVIK_FAULT_KILLS")
                                   : 80;
        QRandomGenerator random(20240305);
        QSet<qint64> announced;
        qint64 next = 1;
        int resentAfterKill = 0;

        for (int kill = 0; kill < killPoints; ++kill) {
            QProcess program;
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(QStringLiteral(ORDERFAULT_PROGRAM),
                          {env.dataDir(), env.backend().hostPort(), QString::number(next),
                           QString::number(random.generate())});
            QVERIFY(program.waitForStarted());
            QTest::qWait(int(random.bounded(40, 1200)));
            ::kill(pid_t(program.processId()), SIGKILL);
            QVERIFY(program.waitForFinished());
            for (const QByteArray &line : program.readAllStandardOutput().split('\n'))
                if (line.startsWith("cart "))
                    announced.insert(line.mid(5).toLongLong());

            const Census c = census(env);
            QVERIFY2(c.storeReadable, "order.json is not a whole JSON object");
            QCOMPARE(c.rowsWithoutDocument, 0);
            QSet<qint64> known = announced;
            for (auto *map : {&c.cart, &c.queued, &c.accepted})
                for (auto it = map->begin(); it != map->end(); ++it)
                    known.insert(it.key());
            int inFlight = 0;
            for (qint64 id : std::as_const(known)) {
                const int cart = c.cart.value(id), queued = c.queued.value(id), accepted = c.accepted.value(id);
                QVERIFY2(cart + queued + accepted >= 1, qPrintable(QStringLiteral("lost: ") + describe(id, c)));
                QVERIFY2(cart <= 1 && queued <= 1, qPrintable(describe(id, c)));
                QVERIFY2(!(cart && (queued || accepted)), qPrintable(describe(id, c)));
                if (queued && accepted)
                    ++inFlight;
                next = std::max(next, id + 1);
            }
            QVERIFY2(inFlight <= 1, qPrintable(QStringLiteral("%1 orders both queued and accepted").arg(inFlight)));
            resentAfterKill += inFlight;
        }

        // A last, uninterrupted pass sends whatever is queued.
        QProcess drain;
        drain.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        drain.start(QStringLiteral(ORDERFAULT_PROGRAM), {env.dataDir(), env.backend().hostPort(), QStringLiteral("--drain")});
        QVERIFY(drain.waitForFinished(120000));
        QCOMPARE(drain.exitCode(), 0);
        const Census c = census(env);
        QVERIFY(c.queued.isEmpty());
        int twice = 0;
        for (auto it = c.accepted.begin(); it != c.accepted.end(); ++it)
            twice += it.value() > 1 ? 1 : 0;
        for (qint64 id : std::as_const(announced))
            QVERIFY2(c.accepted.value(id) + c.cart.value(id) == (c.accepted.value(id) > 1 ? c.accepted.value(id) : 1),
                     qPrintable(describe(id, c)));
        qInfo("kill points tried: %d; orders announced: %lld; accepted by the backend: %lld; "
              "sent twice (in flight at a kill): %d; still in the cart: %lld",
              killPoints, static_cast<long long>(announced.size()), static_cast<long long>(c.accepted.size()), twice,
              static_cast<long long>(c.cart.size()));
        QVERIFY(twice <= resentAfterKill);
        QVERIFY(c.accepted.size() > killPoints / 4);
    }
};

QTEST_GUILESS_MAIN(TestOrderFaults)
#include "tst_orderfaults.moc"

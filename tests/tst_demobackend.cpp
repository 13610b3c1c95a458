// The demo backend's order key rule, against the built server on 127.0.0.1:
// a repeated "Idempotency-Key" gets the first answer and creates nothing,
// also across a restart and for requests that arrive together; another
// document under a used key is refused; a refused order leaves its key free.
#include "testenv.h"

#include "networking/httpclient.h"
#include "utils/json.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <array>
#include <cstring>
#include <vector>

namespace {

// otherDocument() searches this text for "quantity":1 byte for byte. It stands here once and
// without a space; with different spacing the search would find nothing and both documents would
// be the same.
const char *kDocument =
    R"({"paytype":"Cash","subtotal":32.0,"total":33.6,"totalTax":1.6,"discount":0.0,"discountedAmount":0.0,)"
    R"("discountType":"DISCOUNT_BY_PERCENTAGE","cashAmount":40.0,"invoice":{"invoiceProducts":[)"
    R"({"category":"1","gross_total":32.0,"id":1,"item_code":"BRG-001","net_amount":32.0,"quantity":1,"s_no":1,"vat_amount":5.0}]}})";

// Another order: two of the same line.
QByteArray otherDocument()
{
    // Only the quantity changes, 1 to 2; the totals stay as they are. One differing byte is enough
    // to make this another document under the same key.
    return QByteArray(kDocument).replace(R"("quantity":1)", R"("quantity":2)");
}

QString freshKey()
{
    // The rows and tests share one server and its data, so each needs a key that no earlier order
    // has used.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The demo backend on a free port of 127.0.0.1 with its data in a folder of
// its own, signed in as the sample cashier.
class DemoServer
{
public:
    DemoServer() { start(); }
    ~DemoServer() { stop(); }

    // Can be called again after stop(). The data folder stays the same, but the port and the
    // sign-in are new, so m_base and m_token are set afresh each time.
    void start()
    {
        // Errors go straight to the test's own output, which leaves standard output for the line
        // that is read below.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(DEMO_BACKEND_PROGRAM),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_data.path(),
                         QStringLiteral("--quiet")});
        // The line can arrive in pieces, so they are joined until the newline. Waiting also ends
        // when the process exits or sends nothing for 60 seconds.
        QByteArray line;
        // Seeding the first time hashes the sample passwords (Argon2id).
        while (!line.contains('\n') && m_process.waitForReadyRead(60000))
            line += m_process.readAll();
        m_base =
            QStringLiteral("http://") + QString::fromLatin1(line.trimmed().mid(qsizetype(strlen("listening on "))));
        HttpClient client;
        const HttpResponse login =
            TestEnv::wait(client.postForm(url(QStringLiteral("/auth/obtain-auth-token/")),
                                          {{QStringLiteral("username"), QStringLiteral("cashier1")},
                                           {QStringLiteral("password"), QStringLiteral("demo1234")}}));
        m_token = JsonUtil::requireString(JsonUtil::parse(login.body), "token");
    }
    void stop()
    {
        // This acts on the class, not on one client: the helpers below each use a short-lived
        // HttpClient, and idle connections to this server must not be left for the next one.
        HttpClient::closeIdleConnections();
        m_process.terminate();
        // The old process has to be gone before start() uses the same QProcess and data folder
        // again.
        m_process.waitForFinished(10000);
    }

    [[nodiscard]] QUrl url(const QString &path) const { return QUrl(m_base + path); }

    [[nodiscard]] qint64 session(int outlet) const
    {
        HttpClient client;
        const HttpResponse answer = TestEnv::wait(client.get(
            url(QStringLiteral("/pos/app/api/getcurrent/?outlet=%1").arg(outlet)), HttpClient::authorization(m_token)));
        return JsonUtil::requireInt(JsonUtil::parse(answer.body), "id");
    }

    // Counts the orders of the whole server, those of earlier tests included, so tests compare it
    // with a count taken before.
    [[nodiscard]] qint64 orders() const
    {
        HttpClient client;
        const HttpResponse answer = TestEnv::wait(client.get(url(QStringLiteral("/demo/admin/status"))));
        return JsonUtil::requireInt(JsonUtil::parse(answer.body), "orders");
    }

    // The session is a parameter, not looked up here, so that a test can also name one that is not
    // current.
    [[nodiscard]] QUrl orderUrl(int outlet, qint64 session) const
    {
        return url(QStringLiteral("/orders/app/api/create/?outlet=%1&pos_id=%2").arg(outlet).arg(session));
    }

    [[nodiscard]] HttpHeaders headers(const QString &key) const
    {
        HttpHeaders all = HttpClient::authorizationJson(m_token);
        // A null key sends no header at all; an empty but non-null one would still send the
        // header, without a value.
        if (!key.isNull())
            all.append({QByteArrayLiteral("Idempotency-Key"), key.toUtf8()});
        return all;
    }

    // Sends two requests: one for the outlet's current session, then the order itself with that
    // session in its address.
    HttpResponse post(const QString &key, const QByteArray &document = kDocument, int outlet = 1) const
    {
        HttpClient client;
        return TestEnv::wait(client.postJson(orderUrl(outlet, session(outlet)), document, headers(key)));
    }

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QString m_base;
    QString m_token;
};

} // namespace

class TestDemoBackend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_server = std::make_unique<DemoServer>(); }
    void cleanupTestCase() { m_server.reset(); }

    // A first order under a key, then a second request.
    void secondRequest_data()
    {
        // "second" picks a branch in secondRequest(). "created" counts both requests together: 1
        // means that the second added no order.
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("firstAnswer");
        QTest::addColumn<int>("created");
        QTest::newRow("same key, same document") << "same" << 201 << true << 1;
        QTest::newRow("same key, another outlet of the company") << "other outlet" << 201 << true << 1;
        QTest::newRow("same key, another document") << "other document" << 422 << false << 1;
        QTest::newRow("another key") << "other key" << 201 << false << 2;
        QTest::newRow("no key") << "no key" << 201 << false << 2;
        // secondRequest() sends 256 characters for this row, through its last branch, which takes
        // any name not listed before it.
        QTest::newRow("key too long") << "long key" << 400 << false << 1;
    }
    void secondRequest()
    {
        QFETCH(QString, second);
        QFETCH(int, status);
        QFETCH(bool, firstAnswer);
        QFETCH(int, created);
        DemoServer &server = *m_server;
        const qint64 before = server.orders();
        const QString key = freshKey();
        const HttpResponse first = server.post(key);
        QCOMPARE(first.status, 201);

        HttpResponse again;
        if (second == u"same")
            again = server.post(key);
        else if (second == u"other outlet")
            again = server.post(key, kDocument, 2);
        else if (second == u"other document")
            again = server.post(key, otherDocument());
        else if (second == u"other key")
            again = server.post(freshKey());
        else if (second == u"no key")
            again = server.post(QString());
        else
            again = server.post(QString(256, u'k'));

        QCOMPARE(again.status, status);
        // Checks both ways: where firstAnswer is false, the bodies must differ.
        QCOMPARE(again.body == first.body, firstAnswer);
        QCOMPARE(server.orders() - before, created);
    }

    // Only a created order takes its key: the same request, refused for a
    // session that is not the current one, can be sent again and create it.
    void refusedOrderLeavesItsKeyFree()
    {
        DemoServer &server = *m_server;
        const qint64 before = server.orders();
        const QString key = freshKey();
        HttpClient client;
        const HttpResponse refused =
            TestEnv::wait(client.postJson(server.orderUrl(1, 999999), kDocument, server.headers(key)));
        QCOMPARE(refused.status, 400);
        const HttpResponse created = server.post(key);
        QCOMPARE(created.status, 201);
        // A third request shows that the key now belongs to the created order: same answer, and
        // the count below still rises by just 1.
        QCOMPARE(server.post(key).body, created.body);
        QCOMPARE(server.orders() - before, 1);
    }

    // Requests with one key that arrive together create one order.
    void simultaneousRequestsCreateOneOrder()
    {
        DemoServer &server = *m_server;
        const qint64 before = server.orders();
        const QString key = freshKey();
        // The session is fetched once beforehand, so that no wait comes between the sends.
        const QUrl address = server.orderUrl(1, server.session(1));
        // Declared before the tasks and so destroyed after them: a task may still be using its
        // client.
        std::array<HttpClient, 6> clients;
        std::vector<QCoro::Task<HttpResponse>> sends;
        // A QCoro task starts when it is called, not when it is awaited, so six requests are under
        // way before the first wait below.
        for (HttpClient &client : clients)
            sends.push_back(client.postJson(address, kDocument, server.headers(key)));
        QSet<QByteArray> bodies;
        for (auto &send : sends) {
            const HttpResponse answer = TestEnv::wait(std::move(send));
            QCOMPARE(answer.status, 201);
            bodies.insert(answer.body);
        }
        // Equal answers collapse in the set, so six identical bodies leave a size of 1.
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(server.orders() - before, 1);
    }

    // The keys are in the server's database: a restart keeps the rule.
    void keysSurviveARestart()
    {
        DemoServer &server = *m_server;
        const QString key = freshKey();
        const HttpResponse first = server.post(key);
        QCOMPARE(first.status, 201);
        // Taken after the first order, so the repeat after the restart must leave this number
        // unchanged.
        const qint64 before = server.orders();
        server.stop();
        server.start();
        const HttpResponse again = server.post(key);
        QCOMPARE(again.status, 201);
        QCOMPARE(again.body, first.body);
        QCOMPARE(server.orders(), before);
    }

private:
    std::unique_ptr<DemoServer> m_server;
};

// No window is needed, but the network and process classes need the application object and its
// event loop.
QTEST_GUILESS_MAIN(TestDemoBackend)
#include "tst_demobackend.moc"

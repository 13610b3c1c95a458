// The HTTP client as the backend sees it: headers, multipart fields and JSON
// bodies byte for byte; answer treatment (2xx completes, anything else and a
// refused connection fail with an HttpError); redirects; no cookies shared,
// connections reused; every wait bounded by the connect and idle timeouts,
// the deadline of the whole call and the largest answer.
#include "fakebackend.h"
#include "testenv.h"

#include "networking/httpclient.h"
#include "networking/installation.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

using Fields = QList<QPair<QString, QString>>;

// Drives HttpClient against a FakeBackend on the loopback address, or against bare sockets where
// an answer has to break off or a connection must never be accepted. A test scripts its routes,
// runs the call through TestEnv::wait() or failure(), then compares the result with what the
// backend recorded. Status 0 stands for a call that ended without a usable answer, and postJson()
// differs from the others in answering a status as soon as it has one. Timeouts and bounds are set
// before the client is built. FakeResponse is registered here because one test carries it in a
// data column.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

QUrl at(const FakeBackend &backend, const QString &path)
{
    // Joined as text, so a path may bring its own query, as in "/call/?outlet=1". Routes are
    // registered without the query.
    return QUrl(backend.baseUrl() + path);
}

// Runs a call that must fail and hands back its HttpError.
template<typename T>
HttpError failure(QCoro::Task<T> &&task)
{
    try {
        (void)TestEnv::wait(std::move(task));
    } catch (const HttpError &e) {
        return e;
    }
    // Reached when the call completed. The status -1 differs from 0 and from real HTTP statuses,
    // so a comparison with an expected status fails, and the text explains why.
    return HttpError(-1, {}, u"the call did not fail"_s);
}

void setCallBounds(int callMs, qint64 maxBytes)
{
    // Changes a copy and puts it back, so the other settings of the current installation keep
    // their values.
    Installation installation = Installation::current();
    installation.callTimeoutMs = callMs;
    installation.maxAnswerBytes = maxBytes;
    Installation::setCurrent(installation);
}

// One kind of call to 'url': "get", "large" (getLarge) or "json" (postJson).
template<typename Client>
auto call(Client &client, const QString &kind, const QUrl &url)
{
    // Any kind other than "get" and "large" ends up as an order post. The three calls share one
    // task type, which the conditional needs and which lets failure() and wait() take the result
    // alike.
    return kind == u"get"  ? client.get(url)
        : kind == u"large" ? client.getLarge(url)
                           : client.postJson(url, "{}", HttpClient::authorizationJson(u"t"_s));
}

} // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so the backend's request log starts empty and tests can compare
    // exact request counts.
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Runs after the test function has returned, when its clients and servers are already
    // destroyed, and also after a failed check.
    void cleanup() { m_env.reset(); }

    void getWithToken()
    {
        // The route is the bare path; the call below adds "?outlet=3" and still has to match it.
        backend().on(u"GET"_s, u"/products/app/api/list/"_s, 200, "[]");
        HttpClient client;
        const auto response = TestEnv::wait(
            client.get(at(backend(), u"/products/app/api/list/?outlet=3"_s), HttpClient::authorization(u"abc123"_s)));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body, QByteArray("[]"));

        const auto requests = backend().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, u"GET"_s);
        // The caller passes the bare token, and authorization() puts the word "Token" and a blank
        // before it.
        QCOMPARE(requests[0].header(u"Authorization"_s), u"Token abc123"_s);
        QVERIFY(requests[0].body.isEmpty());
        QVERIFY(!requests[0].hasHeader(u"Content-Type"_s));
        // Answers are not compressed: nothing is offered.
        QVERIFY(!requests[0].hasHeader(u"Accept-Encoding"_s));
    }

    void noAuthorizationUnlessGiven()
    {
        backend().on(u"GET"_s, u"/outlet/app/api/list"_s, 200, "[]");
        backend().on(u"POST"_s, u"/auth/app/logout/"_s, 200, "{}");
        // Neither call passes headers, and nothing may be filled in for them.
        HttpClient client;
        (void)TestEnv::wait(client.get(at(backend(), u"/outlet/app/api/list?company_code=X"_s)));
        (void)TestEnv::wait(client.postForm(at(backend(), u"/auth/app/logout/"_s), {{u"token"_s, u"t"_s}}));
        const auto requests = backend().requests();
        QCOMPARE(requests.size(), 2);
        for (const auto &request : requests) {
            // The path in the message tells which of the two calls carried the header.
            QVERIFY2(!request.hasHeader(u"Authorization"_s), qPrintable(request.path));
            QVERIFY(!request.hasHeader(u"Cookie"_s));
        }
    }

    void postJsonHeadersAndBody()
    {
        backend().on(u"POST"_s, u"/orders/app/api/create/"_s, 201, R"({"id":1})");
        // Key order, escapes and UTF-8 exactly as given.
        const QByteArray body = QStringLiteral("{\"invoiceProducts\":[{\"name\":\"Crème brûlée\",\"price\":\"12.50\"}],"
                                               "\"cashAmount\":\"0.0\",\"note\":\"a\\\"b\\\\c\\n\",\"z\":1,\"a\":null}")
                                    .toUtf8();
        HttpClient client;
        const auto response =
            TestEnv::wait(client.postJson(at(backend(), u"/orders/app/api/create/?outlet=1&pos_id=9"_s), body,
                                          HttpClient::authorizationJson(u"tok"_s)));
        QCOMPARE(response.status, 201);
        QCOMPARE(response.body, QByteArray(R"({"id":1})"));

        const auto requests = backend().requests();
        QCOMPARE(requests.size(), 1);
        // Compared as raw bytes: a body that was parsed and written again could come back with "z"
        // and "a" in another order or with the accents escaped.
        QCOMPARE(requests[0].body, body);
        QCOMPARE(requests[0].header(u"Authorization"_s), u"Token tok"_s);
        QCOMPARE(requests[0].header(u"Content-Type"_s), u"application/json"_s);
        QCOMPARE(requests[0].header(u"Accept"_s), u"application/json"_s);
        // The query must survive next to a JSON body, because the outlet and the POS id travel
        // there.
        QCOMPARE(requests[0].queryValue(u"pos_id"_s), u"9"_s);
    }

    void multipartFields_data()
    {
        // clang-format off
        QTest::addColumn<Fields>("fields");
        QTest::newRow("login") << Fields{{u"username"_s, u"cashier"_s}, {u"password"_s, u"s3cret!"_s}};
        // Empty values must arrive as fields of their own: four pairs go in and four must come
        // out, not two.
        QTest::newRow("customer with empty values")
            << Fields{{u"mobile_no"_s, u"0501234567"_s}, {u"name"_s, u""_s}, {u"address"_s, u""_s}, {u"landmark"_s, u"x"_s}};
        QTest::newRow("non-ASCII") << Fields{{u"name"_s, u"Zoë Ångström 李"_s}, {u"address"_s, u"شارع ١"_s}};
        QTest::newRow("blanks, quotes and line breaks kept")
            << Fields{{u"name"_s, u"  two  blanks  "_s}, {u"address"_s, u"line 1\r\nline 2\n\"quoted\""_s}};
        // The value looks like a part delimiter on a line of its own. The second field shows that
        // the reader did not end the first part too early or lose what follows.
        QTest::newRow("boundary-like value") << Fields{{u"key"_s, u"--boundary\r\n--"_s}, {u"next"_s, u"ok"_s}};
        // Sorting by name would put delivery_company first, so this order shows up any container
        // that sorts its keys.
        QTest::newRow("order kept, not sorted")
            << Fields{{u"mobile_no"_s, u"1"_s}, {u"name"_s, u"2"_s}, {u"delivery_company"_s, u"3"_s}};
        // clang-format on
    }
    void multipartFields()
    {
        QFETCH(Fields, fields);
        backend().on(u"POST"_s, u"/form/"_s, 201, "{}");
        HttpClient client;
        const auto response =
            TestEnv::wait(client.postForm(at(backend(), u"/form/"_s), fields, HttpClient::authorization(u"t"_s)));
        QCOMPARE(response.status, 201);

        const auto requests = backend().requests();
        QCOMPARE(requests.size(), 1);
        // Only the start is compared, as the boundary parameter follows it.
        QVERIFY(requests[0].header(u"Content-Type"_s).startsWith(u"multipart/form-data"_s));
        // Both sides are lists of pairs, so this checks number, order, names and values at once.
        QCOMPARE(requests[0].form, fields);
    }

    // get() and postForm() complete for 2xx and fail for everything else,
    // carrying status and body.
    void answerTreatment_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        for (const QString &method : {u"GET"_s, u"POST"_s}) {
            // Names each row after method and status, such as "GET 404". Two methods with eight
            // statuses give 16 rows.
            const auto row = [&](int status, const QByteArray &body, bool fails) {
                QTest::addRow("%s %d", qPrintable(method), status) << method << status << body << fails;
            };
            row(200, R"({"ok":true})", false);
            row(201, R"({"id":5})", false);
            row(204, "", false);
            row(400, R"({"non_field_errors":["Unable to log in"]})", true);
            row(401, R"({"detail":"Invalid token."})", true);
            row(403, R"({"detail":"not allowed"})", true);
            row(404, R"({"detail":"Not found."})", true);
            // The body is not JSON: the error must carry it unchanged while decodedBody() stays
            // empty.
            row(500, "<html><body>Server Error</body></html>", true);
        }
    }
    void answerTreatment()
    {
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        backend().on(method, u"/call/"_s, status, body);
        HttpClient client;
        // Hides the helper of the same name, which has no form call. Being a lambda, it sends
        // nothing until one of the two branches below uses it.
        auto call = [&] {
            return method == u"GET" ? client.get(at(backend(), u"/call/"_s), HttpClient::authorization(u"t"_s))
                                    : client.postForm(at(backend(), u"/call/"_s), {{u"a"_s, u"b"_s}});
        };
        if (!fails) {
            const auto response = TestEnv::wait(call());
            QCOMPARE(response.status, status);
            QCOMPARE(response.body, body);
            return;
        }
        const HttpError error = failure(call());
        QCOMPARE(error.status(), status);
        QCOMPARE(error.body(), body);
        QVERIFY2(error.message().contains(QString::number(status)), qPrintable(error.message()));
        // The search is case-sensitive: it looks for the "Token" of the authorization header,
        // which must not leak into messages, and is not set off by the small "token" in the 401
        // body.
        QVERIFY2(!error.message().contains(u"Token"_s), qPrintable(error.message()));
        const auto decoded = error.decodedBody();
        // An opening brace marks the JSON rows. They are written without blanks between keys and
        // values, the way dump() writes them, so a row with {"a": 1} would fail the byte
        // comparison.
        if (body.startsWith('{')) {
            QVERIFY(decoded.has_value());
            QCOMPARE(QByteArray::fromStdString(decoded->dump()), body);
        } else {
            QVERIFY(!decoded.has_value());
        }
    }

    // A token backend answers 401 with an authentication challenge; the call
    // fails at once with the status and body, it is not retried or held.
    void unauthorizedWithChallenge()
    {
        backend().on(u"GET"_s, u"/outlet/app/api/settings/"_s,
                     FakeResponse{.status = 401,
                                  .body = R"({"detail":"Invalid token."})",
                                  .headers = {{"WWW-Authenticate", "Token"}}});
        // The second challenge uses Basic, a standard scheme, where the first names the backend's
        // own one. Neither may make the client hold the call back to ask for credentials.
        backend().on(u"POST"_s, u"/orders/app/api/create/"_s,
                     FakeResponse{.status = 401,
                                  .body = R"({"detail":"Invalid token."})",
                                  .headers = {{"WWW-Authenticate", "Basic realm=\"api\""}}});
        HttpClient client;
        const HttpError error = failure(
            client.get(at(backend(), u"/outlet/app/api/settings/?outlet=7"_s), HttpClient::authorization(u"old"_s)));
        QCOMPARE(error.status(), 401);
        QCOMPARE(error.body(), QByteArray(R"({"detail":"Invalid token."})"));
        // The same 401 that fails get() comes back from postJson() as an ordinary response.
        const auto order = TestEnv::wait(client.postJson(at(backend(), u"/orders/app/api/create/?outlet=7"_s), "{}",
                                                         HttpClient::authorizationJson(u"old"_s)));
        QCOMPARE(order.status, 401);
        // One request for each call; a silent retry would raise the count to three.
        QCOMPARE(backend().requests().size(), 2);
    }

    // The order post reads the status itself and never fails on one.
    void postJsonAnswersEveryStatus_data()
    {
        QTest::addColumn<int>("status");
        for (int status : {200, 201, 202, 400, 401, 403, 500})
            QTest::addRow("%d", status) << status;
    }
    void postJsonAnswersEveryStatus()
    {
        QFETCH(int, status);
        // The body is the same for all statuses, so the test also shows that an error status does
        // not cost the caller the answer's text.
        backend().on(u"POST"_s, u"/orders/app/api/create/"_s, status, R"({"detail":"x"})");
        HttpClient client;
        const auto response = TestEnv::wait(client.postJson(at(backend(), u"/orders/app/api/create/?outlet=1"_s), "{}",
                                                            HttpClient::authorizationJson(u"t"_s)));
        QCOMPARE(response.status, status);
        QCOMPARE(response.body, QByteArray(R"({"detail":"x"})"));
    }

    // No server behind the port: a transport failure, status 0, for every kind of call.
    void refusedConnection_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("get") << u"get"_s;
        QTest::newRow("form") << u"form"_s;
        QTest::newRow("json") << u"json"_s;
    }
    void refusedConnection()
    {
        QFETCH(QString, kind);
        QUrl url;
        {
            // Lives just long enough to be given a port. When the block ends the backend is gone,
            // and the url points at a port where nobody listens.
            FakeBackend stopped;
            url = at(stopped, u"/call/?outlet=1"_s);
        }
        HttpClient client;
        // The conditional evaluates one branch, so a single call is started for each row.
        HttpError error = kind == u"get" ? failure(client.get(url))
            : kind == u"form"            ? failure(client.postForm(url, {{u"a"_s, u"b"_s}}))
                                         : failure(client.postJson(url, "{}", {}));
        // Status 0 keeps a missing answer apart from a refusal by the backend, which carries its
        // HTTP status.
        QCOMPARE(error.status(), 0);
        QVERIFY(error.body().isEmpty());
        QVERIFY(!error.decodedBody().has_value());
        QVERIFY2(error.message().contains(u"127.0.0.1"_s), qPrintable(error.message()));
    }

    // The connection breaks in the middle of an answer: for calls that read
    // the body a transport failure, never a completed call with half a body.
    // The order post reads only the status: once it arrived the backend has
    // the order, so the post answers it rather than inviting a second one.
    void brokenAnswer_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        // Announces 200 bytes and sends 13, so the close comes 187 bytes too early.
        const QByteArray cut = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 200\r\n\r\n{\"id\": 1, \"na";
        const QByteArray created = "HTTP/1.1 201 Created\r\nContent-Length: 200\r\n\r\n{\"id\"";
        // The chunk itself is whole, five bytes as announced, but the closing chunk of size zero
        // never comes. Without a Content-Length, that is the one sign that the answer is
        // incomplete.
        const QByteArray chunked = "HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"id\"\r\n";
        QTest::newRow("body cut short, get") << cut << u"get"_s << 0;
        QTest::newRow("body cut short, form") << created << u"form"_s << 0;
        QTest::newRow("closed without an answer, get") << QByteArray() << u"get"_s << 0;
        // With no status line there is nothing to answer, so the order post fails like the other
        // calls.
        QTest::newRow("closed without an answer, json") << QByteArray() << u"json"_s << 0;
        QTest::newRow("status arrived, body cut short, json") << created << u"json"_s << 201;
        QTest::newRow("status arrived, chunks cut short, json") << chunked << u"json"_s << 201;
        // clang-format on
    }
    void brokenAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, kind);
        QFETCH(int, status);
        // A bare socket server sends the prepared bytes as they stand, broken framing included. It
        // lives in this thread, so its slots run when the event loop turns during the wait for the
        // call.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, answer] {
                // Answers once the blank line that ends the request headers has come in. Without
                // this check a first, partial read would already set off the answer.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write(answer);
                socket->flush();
                // Closes after the written bytes have gone out, so the client sees the partial
                // answer first and the end of the connection second.
                socket->disconnectFromHost();
            });
        });
        const QUrl url(u"http://127.0.0.1:%1/call/"_s.arg(server.serverPort()));
        HttpClient client;
        // Picks the two rows in which a 201 arrived before the break. The other rows, the order
        // post without an answer among them, must fail with status 0.
        if (kind == u"json" && status != 0) {
            const auto response = TestEnv::wait(client.postJson(url, "{}", HttpClient::authorizationJson(u"t"_s)));
            QCOMPARE(response.status, status);
            return;
        }
        const HttpError error = kind == u"get" ? failure(client.get(url))
            : kind == u"form"                  ? failure(client.postForm(url, {{u"a"_s, u"b"_s}}))
                              : failure(client.postJson(url, "{}", HttpClient::authorizationJson(u"t"_s)));
        QCOMPARE(error.status(), 0);
        QVERIFY(!error.decodedBody().has_value());
    }

    // Redirects are followed, at most five in a row.
    void redirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("one") << 1 << true;
        // The number counts the 302 answers, not the requests: five hops make six requests, the
        // last one for /final/.
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << false;
        QTest::newRow("ten") << 10 << false;
    }
    void redirects()
    {
        QFETCH(int, hops);
        QFETCH(bool, succeeds);
        for (int i = 0; i < hops; ++i) {
            // Each hop points to the next and the last one to the end. With two hops, /hop0/ leads
            // to /hop1/ and /hop1/ to /final/.
            const QByteArray next = i + 1 == hops ? QByteArray("/final/") : "/hop" + QByteArray::number(i + 1) + "/";
            backend().on(u"GET"_s, u"/hop%1/"_s.arg(i),
                         FakeResponse{.status = 302, .body = {}, .headers = {{"Location", next}}});
        }
        backend().on(u"GET"_s, u"/final/"_s, 200, R"({"done":true})");
        HttpClient client;
        if (succeeds) {
            const auto response =
                TestEnv::wait(client.get(at(backend(), u"/hop0/"_s), HttpClient::authorization(u"t"_s)));
            QCOMPARE(response.status, 200);
            QCOMPARE(response.body, QByteArray(R"({"done":true})"));
            QCOMPARE(backend().count(u"GET"_s, u"/final/"_s), 1);
        } else {
            const HttpError error = failure(client.get(at(backend(), u"/hop0/"_s)));
            QVERIFY2(error.status() < 200 || error.status() > 299, qPrintable(error.message()));
            // The end of the chain exists and would answer 200, so zero requests for it show that
            // the client gave up on the way.
            QCOMPARE(backend().count(u"GET"_s, u"/final/"_s), 0);
        }
    }

    // A cookie set on one client is never sent by another one.
    void clientsShareNoCookies()
    {
        // Path=/ makes the cookie valid for /next/ as well, so a cookie store shared between
        // clients would send it there.
        backend().on(u"GET"_s, u"/set/"_s,
                     FakeResponse{.status = 200, .body = "{}", .headers = {{"Set-Cookie", "sessionid=abc; Path=/"}}});
        backend().on(u"GET"_s, u"/next/"_s, 200, "{}");
        {
            HttpClient first;
            (void)TestEnv::wait(first.get(at(backend(), u"/set/"_s)));
        }
        HttpClient second;
        (void)TestEnv::wait(second.get(at(backend(), u"/next/"_s)));
        const auto next = backend().requests(u"GET"_s, u"/next/"_s);
        QCOMPARE(next.size(), 1);
        QVERIFY2(!next[0].hasHeader(u"Cookie"_s), qPrintable(next[0].header(u"Cookie"_s)));
    }

    // One operation after another: the second reuses the connection the
    // first left open.
    void connectionReused()
    {
        backend().on(u"GET"_s, u"/outlet/app/api/settings/"_s, 200, "{}");
        backend().on(u"POST"_s, u"/orders/app/api/create/"_s, 201, "{}");
        {
            // The block destroys the first client before the second one is made. The open
            // connection therefore has to be kept somewhere that outlives a single client.
            HttpClient first;
            (void)TestEnv::wait(first.get(at(backend(), u"/outlet/app/api/settings/?outlet=1"_s)));
        }
        HttpClient second;
        (void)TestEnv::wait(second.postJson(at(backend(), u"/orders/app/api/create/?outlet=1"_s), "{}",
                                            HttpClient::authorizationJson(u"t"_s)));
        const auto requests = backend().requests();
        QCOMPARE(requests.size(), 2);
        // The port is the client's end of the connection. A second connection would come from
        // another port, so equal ports mean that the first was used again.
        QCOMPARE(requests[1].remotePort, requests[0].remotePort);
    }

    // A proxy named in the environment is not used: the backend is reached directly.
    void environmentProxyIgnored()
    {
        backend().on(u"GET"_s, u"/call/"_s, 200, "{}");
        // Set before the client is built, so a proxy read at construction would be noticed too. A
        // client that obeyed it would go to port 9 and not to the backend.
        qputenv("http_proxy", "http://127.0.0.1:9");
        qputenv("ALL_PROXY", "http://127.0.0.1:9");
        HttpClient client;
        const auto response = TestEnv::wait(client.get(at(backend(), u"/call/"_s)));
        // Removed before the check, because a failing QCOMPARE leaves the function at once and
        // would hand the variables on to later tests.
        qunsetenv("http_proxy");
        qunsetenv("ALL_PROXY");
        QCOMPARE(response.status, 200);
    }

    // A backend that takes the request and then sends nothing (no answer at
    // all, or the status and headers and then no more of the body) fails
    // the call once nothing moved for the idle timeout. The order post
    // answers a status that arrived before the stall.
    void stalledBackend_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FakeResponse::Stall>("stall");
        QTest::addColumn<int>("answered");
        QTest::newRow("no answer, get") << u"get"_s << FakeResponse::Stall::Answer << 0;
        QTest::newRow("no answer, form") << u"form"_s << FakeResponse::Stall::Answer << 0;
        QTest::newRow("no answer, json") << u"json"_s << FakeResponse::Stall::Answer << 0;
        QTest::newRow("body stalls, get") << u"get"_s << FakeResponse::Stall::Body << 0;
        QTest::newRow("body stalls, form") << u"form"_s << FakeResponse::Stall::Body << 0;
        // The one row with a status to answer: 201 came with the headers, and the order post does
        // not need the rest of the body.
        QTest::newRow("body stalls, json") << u"json"_s << FakeResponse::Stall::Body << 201;
    }
    void stalledBackend()
    {
        QFETCH(QString, kind);
        QFETCH(FakeResponse::Stall, stall);
        QFETCH(int, answered);
        // The connect timeout comes first, the idle timeout second. With 5 s against 300 ms, the
        // silence is what ends the call.
        m_env->setTimeouts(5000, 300);
        const QString method = kind == u"get" ? u"GET"_s : u"POST"_s;
        backend().on(method, u"/slow/"_s, FakeResponse{.status = 201, .body = "{\"id\": 1, \"na", .stall = stall});
        const QUrl url = at(backend(), u"/slow/?outlet=1"_s);
        HttpClient client;
        if (answered) {
            const auto response = TestEnv::wait(client.postJson(url, "{}", HttpClient::authorizationJson(u"t"_s)));
            QCOMPARE(response.status, answered);
            return;
        }
        const HttpError error = kind == u"get" ? failure(client.get(url))
            : kind == u"form"                  ? failure(client.postForm(url, {{u"a"_s, u"b"_s}}))
                                               : failure(client.postJson(url, "{}", {}));
        QCOMPARE(error.status(), 0);
        // The part of the body that came before the stall is not handed out, so no caller can take
        // half an answer for a whole one.
        QVERIFY(error.body().isEmpty());
        QVERIFY2(error.message().contains(u"127.0.0.1"_s), qPrintable(error.message()));
        // The message gives the timeout in seconds: 300 ms is written as 0.3 s. It also tells this
        // case from a missed connection or a passed deadline.
        QVERIFY2(error.message().contains(u"nothing arrived for 0.3 s"_s), qPrintable(error.message()));
    }

    // The idle timeout bounds a silence, not the whole call: an answer that
    // keeps moving, one byte at a time, arrives whole however long it takes.
    void slowAnswerCompletes()
    {
        m_env->setTimeouts(5000, 300);
        // Eleven bytes sent 100 ms apart take about 1.1 s, over three times the idle timeout,
        // while each single gap stays well below it.
        const QByteArray body = "[1,2,3,4,5]";
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, body] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // Sends the headers at once with the full length, so the client knows how many
                // bytes are still to come.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
                // A child of the socket, so the timer goes when the socket does and cannot write
                // to a dead one.
                auto *trickle = new QTimer(socket);
                // The position has to last from one tick to the next and change inside a lambda
                // whose own captures are constant, hence the shared pointer.
                auto sent = std::make_shared<int>(0);
                connect(trickle, &QTimer::timeout, socket, [socket, body, sent] {
                    // The timer goes on ticking after the last byte; from then on it writes
                    // nothing.
                    if (*sent < body.size())
                        socket->write(body.mid((*sent)++, 1));
                });
                trickle->start(100);
            });
        });
        HttpClient client;
        QElapsedTimer timer;
        timer.start();
        const auto response = TestEnv::wait(client.get(QUrl(u"http://127.0.0.1:%1/list/"_s.arg(server.serverPort()))));
        QCOMPARE(response.body, body);
        // Guards the test itself: had the answer come within 300 ms, the idle timeout would not
        // have been put to the test.
        QVERIFY2(timer.elapsed() > 300, "the answer should have taken longer than the idle timeout");
    }

    // A connection that is never accepted fails after the connect timeout.
    // (A listening socket with a full backlog leaves further connection
    // attempts unanswered.)
    void connectTimeout()
    {
#ifdef Q_OS_LINUX
        // Made by hand because nothing may accept from it: a QTcpServer takes connections in as
        // soon as the event loop runs.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        // The shortest queue the call can ask for, so that a single waiting connection is enough
        // to fill it.
        QVERIFY(::listen(listener, 0) == 0);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
        // The port was left at zero for bind(), which lets the system choose a free one;
        // getsockname() has just read it back.
        const int port = ntohs(address.sin_port);
        // Takes the place in the queue and must stay open until the call under test has failed. It
        // connects although nobody accepts, since the system completes the handshake itself.
        QTcpSocket filler;
        filler.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(filler.waitForConnected(2000));

        // The other way round from the stall tests: connecting gets 300 ms and silence 5 s, so the
        // message must name the connect timeout.
        m_env->setTimeouts(300, 5000);
        HttpClient client;
        const HttpError error = failure(client.get(QUrl(u"http://127.0.0.1:%1/call/"_s.arg(port))));
        ::close(listener);
        QCOMPARE(error.status(), 0);
        QVERIFY2(error.message().contains(u"no connection within 0.3 s"_s), qPrintable(error.message()));
#else
        // How a full queue treats further attempts differs between systems, so the test is skipped
        // elsewhere rather than reported as passed.
        QSKIP("needs a Linux listening socket with a full backlog");
#endif
    }

    // A server that keeps a call alive with a piece now and then (never
    // silent for the idle timeout) is cut off at the call's deadline. The
    // order post answers the status that arrived before.
    void tricklingAnswerEndsAtTheDeadline_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answered");
        QTest::newRow("get") << u"get"_s << 0;
        // A large download earns a second for each MiB. 320 bytes earn about 0.0003 s, so this
        // call ends at the same 0.7 s as the plain one.
        QTest::newRow("large download, small answer") << u"large"_s << 0;
        QTest::newRow("order post") << u"json"_s << 201;
    }
    void tricklingAnswerEndsAtTheDeadline()
    {
        QFETCH(QString, kind);
        QFETCH(int, answered);
        // Both timeouts are far above the 150 ms between pieces, which leaves the 700 ms deadline
        // as the bound that can end the call.
        m_env->setTimeouts(5000, 5000);
        setCallBounds(700, qint64(256) << 20);
        const QString method = kind == u"json" ? u"POST"_s : u"GET"_s;
        backend().on(method, u"/trickle/"_s,
                     FakeResponse{.status = 201, .body = QByteArray(320, 'x'), .trickleMs = 150});
        HttpClient client;
        const QUrl url = at(backend(), u"/trickle/"_s);
        if (answered) {
            // The body is cut off here as well, but the 201 came first and the order post keeps
            // it.
            QCOMPARE(TestEnv::wait(call(client, kind, url)).status, answered);
            return;
        }
        const HttpError error = failure(call(client, kind, url));
        QCOMPARE(error.status(), 0);
        // The pieces that did arrive before the deadline are dropped.
        QVERIFY(error.body().isEmpty());
        QVERIFY2(error.message().contains(u"the call took longer than 0.7 s"_s), qPrintable(error.message()));
    }

    // The catalogue and the completed orders may take longer as long as
    // they keep coming: a second more for every MiB that arrived.
    void largeDownloadGetsTimeForWhatArrives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("completes");
        // The plain call earns no extra time: the transfer needs about 3.2 s and is cut off at 2
        // s.
        QTest::newRow("get") << u"get"_s << false;
        // Each piece of 512 KiB adds half a second while 0.1 s passes. The deadline starts at 2 s
        // and moves to about 18 s by the time all 16 MiB are in.
        QTest::newRow("large download") << u"large"_s << true;
    }
    void largeDownloadGetsTimeForWhatArrives()
    {
        QFETCH(QString, kind);
        QFETCH(bool, completes);
        m_env->setTimeouts(5000, 5000);
        setCallBounds(2000, qint64(256) << 20);
        // 16 MiB in 32 pieces 100 ms apart: about 3.2 s in all, arriving far
        // faster than the 1 MiB/s that keeps a large download's deadline ahead.
        const QByteArray body(16 << 20, 'p');
        backend().on(u"GET"_s, u"/catalogue/"_s, FakeResponse{.status = 200, .body = body, .trickleMs = 100});
        HttpClient client;
        const QUrl url = at(backend(), u"/catalogue/"_s);
        if (completes) {
            // Turns a failure into a test message with the client's own words; an exception that
            // escaped the test function would not show them.
            try {
                QCOMPARE(TestEnv::wait(call(client, kind, url)).body.size(), body.size());
            } catch (const HttpError &e) {
                QFAIL(qPrintable(e.message()));
            }
            return;
        }
        const HttpError error = failure(call(client, kind, url));
        QVERIFY2(error.message().contains(u"the call took longer than 2 s"_s), qPrintable(error.message()));
    }

    // An answer beyond the largest allowed, announced or arriving without
    // end, fails the call and nothing of it is kept; one just within it
    // arrives whole. The order post keeps only its status.
    void answerSizeBound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("refused");
        const FakeResponse endless{.status = 200, .body = QByteArray(64 << 10, 'e'), .endless = true};
        // One byte over the bound of 1048576, so the length in the header is enough to refuse it.
        const FakeResponse announced{.status = 200, .body = QByteArray((1 << 20) + 1, 'a')};
        // Exactly the bound: the limit itself is still allowed.
        const FakeResponse within{.status = 200, .body = QByteArray(1 << 20, 'w')};
        // Three kinds with three answers give nine rows, so the large download is shown to stretch
        // the time and not the size.
        for (const QString &kind : {u"get"_s, u"large"_s, u"json"_s}) {
            QTest::addRow("%s, endless", qPrintable(kind)) << kind << endless << true;
            QTest::addRow("%s, announced too long", qPrintable(kind)) << kind << announced << true;
            QTest::addRow("%s, just within", qPrintable(kind)) << kind << within << false;
        }
    }
    void answerSizeBound()
    {
        QFETCH(QString, kind);
        QFETCH(FakeResponse, answer);
        QFETCH(bool, refused);
        // The deadline of 60 s is far away, so the endless answer has to be stopped by its size.
        setCallBounds(60000, 1 << 20);
        backend().on(kind == u"json" ? u"POST"_s : u"GET"_s, u"/big/"_s, answer);
        HttpClient client;
        const QUrl url = at(backend(), u"/big/"_s);
        if (!refused) {
            QCOMPARE(TestEnv::wait(call(client, kind, url)).body, answer.body);
            return;
        }
        // The order has reached the backend whatever the size of its answer, so the post reports
        // the status and leaves the body empty instead of failing.
        if (kind == u"json") {
            const HttpResponse response = TestEnv::wait(call(client, kind, url));
            QCOMPARE(response.status, 200);
            QVERIFY(response.body.isEmpty());
            return;
        }
        const HttpError error = failure(call(client, kind, url));
        // Status 0 although the backend sent 200: a body that was refused does not count as an
        // answer.
        QCOMPARE(error.status(), 0);
        QVERIFY(error.body().isEmpty());
        QVERIFY2(error.message().contains(u"the answer is larger than 1048576 bytes"_s), qPrintable(error.message()));
    }

    // Calls of different clients may be in flight together.
    void concurrentCalls()
    {
        backend().on(u"GET"_s, u"/slow/"_s, FakeResponse{.status = 200, .body = "slow", .delayMs = 300, .headers = {}});
        backend().on(u"GET"_s, u"/fast/"_s, 200, "fast");
        HttpClient a;
        HttpClient b;
        QStringList finished;
        // Takes what it needs as parameters and captures nothing. A coroutine's frame keeps copies
        // of its parameters, while captures live in the lambda object and could be gone when the
        // call resumes.
        auto run = [](HttpClient *client, QUrl url, QStringList *log) -> QCoro::Task<> {
            const auto response = co_await client->get(url);
            log->append(QString::fromUtf8(response.body));
        };
        // The task starts running when it is created, so both requests are under way before the
        // first wait.
        auto slow = run(&a, at(backend(), u"/slow/"_s), &finished);
        auto fast = run(&b, at(backend(), u"/fast/"_s), &finished);
        // Waits for the slow call first on purpose: the fast one has to finish meanwhile, without
        // being waited for.
        TestEnv::wait(std::move(slow));
        TestEnv::wait(std::move(fast));
        // The log is in order of completion. Calls run one after the other would give slow before
        // fast, as slow was started first.
        QCOMPARE(finished, (QStringList{u"fast"_s, u"slow"_s}));
    }

private:
    // Valid from init() to cleanup(), since the backend belongs to the row's TestEnv.
    FakeBackend &backend()
    {
        return m_env->backend();
    }
    // Held by pointer so that each row can destroy its environment and get a new one while the
    // test object stays the same.
    std::unique_ptr<TestEnv> m_env;
};

// No widgets are involved, so an application without a GUI is enough to provide the event loop.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"

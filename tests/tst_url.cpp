// The route table and backend addresses: exact paths by exact names, the
// joining of scheme prefix, stored address, path and query value, and query
// values that always reach the backend as one decoded value.
#include "fakebackend.h"
#include "testenv.h"

#include "networking/httpclient.h"
#include "networking/installation.h"
#include "networking/url.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// Checks how a backend address is put together and which settings stand behind it. Most slots come
// in pairs: the one ending in _data fills a table, and Qt Test runs its partner once per row,
// which fetches the columns by name and type. The route and file tests call Url and Installation
// directly. The others create a TestEnv first, whose installation points the client at a fake
// backend, and the request tests then look at what that backend received. A path changed in the
// client has to be changed in these tables too.
class TestUrl : public QObject
{
    Q_OBJECT

private slots:
    void routes_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("auth") << "auth" << "/auth/obtain-auth-token/";
        QTest::newRow("listproduct") << "listproduct" << "/products/app/api/list/?outlet=";
        QTest::newRow("listgroup") << "listgroup" << "/products/app/api/grouplist/?outlet=";
        QTest::newRow("listdeliverycompany") << "listdeliverycompany" << "/delivery/app/api/list/?outlet=";
        // This path and the one of orderlist have no slash before the question mark, unlike the
        // other routes with a query; adding one for symmetry would request a different address.
        QTest::newRow("outlets: no slash before ?") << "outlets" << "/outlet/app/api/list?company_code=";
        QTest::newRow("possession") << "possession" << "/pos/app/api/getcurrent/?outlet=";
        QTest::newRow("getcustomer") << "getcustomer" << "/customers/app/api/?outlet=";
        QTest::newRow("managecustomer") << "managecustomer" << "/customers/app/api/?outlet=";
        QTest::newRow("getdriver") << "getdriver" << "/customers/drivers/app/api/?outlet=";
        QTest::newRow("managedriver") << "managedriver" << "/customers/drivers/app/api/?outlet=";
        QTest::newRow("getorderbyid") << "getorderbyid" << "/orders/app/api/completed/";
        QTest::newRow("orderlist: no slash before ?") << "orderlist" << "/orders/app/api/completed?outlet=";
        QTest::newRow("editorder") << "editorder" << "/orders/app/api/edit/";
        QTest::newRow("createorder") << "createorder" << "/orders/app/api/create/?outlet=";
        QTest::newRow("logout") << "logout" << "/auth/app/logout/";
        QTest::newRow("settings") << "settings" << "/outlet/app/api/settings/?outlet=";

        // From here on the rows expect an empty path: the lookup must not trim blanks, ignore case
        // or accept a path in place of a name.
        QTest::newRow("unknown name") << "products" << "";
        QTest::newRow("empty name") << "" << "";
        QTest::newRow("capitalised") << "Auth" << "";
        QTest::newRow("upper case") << "SETTINGS" << "";
        QTest::newRow("leading blank") << " auth" << "";
        QTest::newRow("trailing blank") << "auth " << "";
        QTest::newRow("path instead of name") << "/auth/obtain-auth-token/" << "";
        // clang-format on
    }
    void routes()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        // A null QString compares equal to an empty one, so either passes for an unknown name.
        QCOMPARE(Url::routes(name), path);
    }

    // The scheme prefix is an installation setting; the product default is HTTPS.
    void apiIsAnInstallationSetting()
    {
        QCOMPARE(Installation().api, QStringLiteral("https://"));
        TestEnv env;
        QCOMPARE(Url::api(), QStringLiteral("http://"));
        QCOMPARE(Url::imageUrl(), env.backend().baseUrl());
        QCOMPARE(Url::directory().toString(), env.backend().baseUrl() + QStringLiteral("/clients/api/url/"));
    }

    // The installation file overrides the defaults key by key.
    void installationFile_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("probeHost");
        QTest::addColumn<QString>("dataDir");
        const Installation defaults;
        // An empty byte array means that the file is never created, so this row reads a path that
        // does not exist and expects the defaults.
        QTest::newRow("no file") << QByteArray() << defaults.api << defaults.probeHost << QString();
        QTest::newRow("some keys") << QByteArray("[installation]\napi=http://\nprobeHost=localhost\n")
                                   << u"http://"_s << u"localhost"_s << QString();
        QTest::newRow("other group ignored") << QByteArray("[other]\napi=ftp://\n")
                                             << defaults.api << defaults.probeHost << QString();
        QTest::newRow("data directory") << QByteArray("[installation]\ndataDir=/srv/tarvik\n")
                                        << defaults.api << defaults.probeHost << u"/srv/tarvik"_s;
        // clang-format on
    }
    void installationFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, api);
        QFETCH(QString, probeHost);
        QFETCH(QString, dataDir);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tarvik.ini"_s);
        if (!file.isEmpty()) {
            // The file object lives only in this block: its destructor flushes and closes it
            // before fromFile reads the path.
            QFile ini(path);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(file);
        }
        const Installation installation = Installation::fromFile(path);
        QCOMPARE(installation.api, api);
        QCOMPARE(installation.probeHost, probeHost);
        QCOMPARE(installation.dataDir, dataDir);
        // No row sets keychainService, so it must keep its default whatever else the file holds.
        QCOMPARE(installation.keychainService, Installation().keychainService);
    }

    // Timeouts are given in seconds, fractions allowed; anything that is not
    // a positive number keeps the default.
    void timeoutSettings_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("idleMs");
        const Installation defaults;
        // This row states the defaults as numbers, 10 s and 30 s, so a changed default is noticed
        // here; the fallback rows below take theirs from Installation and would follow the change.
        QTest::newRow("defaults") << QByteArray("[installation]\n") << 10000 << 30000;
        QTest::newRow("whole seconds") << QByteArray("[installation]\nconnectTimeout=5\nidleTimeout=120\n") << 5000 << 120000;
        // 0.25 s becomes 250 ms and 1.5 s becomes 1500 ms; parsing whole numbers only would lose
        // both fractions.
        QTest::newRow("fractions") << QByteArray("[installation]\nconnectTimeout=0.25\nidleTimeout=1.5\n") << 250 << 1500;
        QTest::newRow("not numbers, zero, negative")
            << QByteArray("[installation]\nconnectTimeout=soon\nidleTimeout=0\n") << defaults.connectTimeoutMs
            << defaults.idleTimeoutMs;
        QTest::newRow("negative") << QByteArray("[installation]\nidleTimeout=-3\n") << defaults.connectTimeoutMs
                                  << defaults.idleTimeoutMs;
        // clang-format on
    }
    // The deadline of a call (seconds) and the largest answer (whole bytes);
    // anything that is not a positive number keeps the default.
    void callBoundSettings_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("callMs");
        // A streamed value must have exactly the type of its column, so the byte counts are made
        // qint64 explicitly; a plain literal can be another integer type.
        QTest::addColumn<qint64>("maxBytes");
        // 256 MiB, which is 268435456 bytes.
        const qint64 defaultBytes = qint64(256) << 20;
        QTest::newRow("defaults") << QByteArray("[installation]\n") << 120000 << defaultBytes;
        // 5000000000 does not fit in 32 bits, so the limit has to be parsed and held as a 64-bit
        // number. The deadline of 45.5 s becomes 45500 ms.
        QTest::newRow("set") << QByteArray("[installation]\ncallTimeout=45.5\nmaxAnswerBytes=5000000000\n") << 45500
                             << qint64(5000000000);
        // 1.5e6 is a number, but not one written as a whole number, so the size falls back to its
        // default.
        QTest::newRow("not numbers") << QByteArray("[installation]\ncallTimeout=long\nmaxAnswerBytes=1.5e6\n")
                                     << 120000 << defaultBytes;
        QTest::newRow("zero, negative") << QByteArray("[installation]\ncallTimeout=0\nmaxAnswerBytes=-1\n")
                                        << 120000 << defaultBytes;
        // clang-format on
    }
    void callBoundSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, callMs);
        QFETCH(qint64, maxBytes);
        QTemporaryDir dir;
        QFile ini(dir.filePath(u"tarvik.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(file);
        // Closing writes out the buffered bytes; without it fromFile could find an empty file.
        ini.close();
        const Installation installation = Installation::fromFile(ini.fileName());
        QCOMPARE(installation.callTimeoutMs, callMs);
        QCOMPARE(installation.maxAnswerBytes, maxBytes);
    }

    // Runs over the rows of timeoutSettings_data. Each row gets its own file in a temporary
    // directory, which is removed when the slot returns, so no setting carries over through the
    // disk.
    void timeoutSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, connectMs);
        QFETCH(int, idleMs);
        QTemporaryDir dir;
        QFile ini(dir.filePath(u"tarvik.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(file);
        ini.close();
        const Installation installation = Installation::fromFile(ini.fileName());
        QCOMPARE(installation.connectTimeoutMs, connectMs);
        QCOMPARE(installation.idleTimeoutMs, idleMs);
    }

    // Scheme prefix, stored address exactly as stored, path, value: nothing between.
    void address_data()
    {
        // clang-format off
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("settings for outlet 7") << "https://" << "pos.example.com" << "settings" << "7"
                                               << "https://pos.example.com/outlet/app/api/settings/?outlet=7";
        QTest::newRow("stored address with port and base path")
            << "http://" << "127.0.0.1:8123/company" << "listproduct" << "12"
            << "http://127.0.0.1:8123/company/products/app/api/list/?outlet=12";
        // The stored slash and the leading slash of the path both stay, which gives two after the
        // host.
        QTest::newRow("stored address with trailing slash kept as stored")
            << "https://" << "pos.example.com/" << "settings" << "7"
            << "https://pos.example.com//outlet/app/api/settings/?outlet=7";
        QTest::newRow("company code") << "https://" << "pos.example.com" << "outlets" << "ACME"
                                      << "https://pos.example.com/outlet/app/api/list?company_code=ACME";
        // The route has no query and the value is empty, so the address ends with the path.
        QTest::newRow("route without query") << "https://" << "pos.example.com" << "auth" << ""
                                             << "https://pos.example.com/auth/obtain-auth-token/";
        // clang-format on
    }
    void address()
    {
        QFETCH(QString, api);
        QFETCH(QString, stored);
        QFETCH(QString, route);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        TestEnv env;
        // Copies the installation that TestEnv put in force and replaces only the scheme prefix,
        // so TestEnv has to be created first. Url::route takes no prefix argument; it follows the
        // current installation.
        Installation installation = Installation::current();
        installation.api = api;
        Installation::setCurrent(installation);

        const QUrl url = Url::route(stored, route, value);
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        // The encoded form is compared because toString may decode characters and hide a
        // difference.
        QCOMPARE(QString::fromLatin1(url.toEncoded()), expected);
        // Building the address by hand from the table's path and the encoded value must give the
        // same result as route.
        QCOMPARE(Url::address(stored, Url::routes(route) + Url::encode(value)), url);
    }

    // A stored address that is empty or malformed gives an address that the
    // HTTP client cannot reach: the call fails, it does not go elsewhere.
    void malformedStoredAddressFails_data()
    {
        QTest::addColumn<QString>("stored");
        // With nothing stored, the path follows the scheme prefix directly and leaves no host to
        // call.
        QTest::newRow("empty") << "";
        QTest::newRow("blank inside") << "pos example.com";
        // Ports end at 65535.
        QTest::newRow("bad port") << "127.0.0.1:99999";
        QTest::newRow("only a slash") << "/";
    }
    void malformedStoredAddressFails()
    {
        QFETCH(QString, stored);
        TestEnv env;
        HttpClient client;
        try {
            (void)TestEnv::wait(client.get(Url::route(stored, QStringLiteral("settings"), QStringLiteral("7"))));
            // QFAIL returns from the slot, so a call that succeeds ends the test here.
            QFAIL("the call did not fail");
        } catch (const HttpError &e) {
            // No HTTP answer came back, so the error carries 0 instead of a status, and a message
            // to explain it.
            QCOMPARE(e.status(), 0);
            QVERIFY(!e.message().isEmpty());
        }
        // The fake backend is up during the call, so a request that strayed to it would be
        // counted.
        QCOMPARE(env.backend().requests().size(), 0);
    }

    // Every query value reaches the backend as exactly one value, decoded back
    // to what was given.
    void queryValueArrivesWhole_data()
    {
        // clang-format off
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "outlets" << "company_code" << "ACME";
        QTest::newRow("blank") << "outlets" << "company_code" << "ACME FOODS";
        QTest::newRow("ampersand") << "outlets" << "company_code" << "A&B";
        // Sent unescaped, this would end company_code at A and add a second item, outlet=9.
        QTest::newRow("ampersand with a key after it") << "outlets" << "company_code" << "A&outlet=9";
        // An unescaped # starts the fragment, which is not sent to the server, so only A would
        // arrive.
        QTest::newRow("hash") << "outlets" << "company_code" << "A#1";
        // Form decoding reads a plus sign as a blank, so it has to be escaped to arrive as a plus.
        QTest::newRow("plus") << "outlets" << "company_code" << "A+B";
        QTest::newRow("equals") << "outlets" << "company_code" << "A=B";
        // The value already looks escaped. Its percent sign has to be escaped again, giving
        // 100%2525, or the backend would decode it to 100%.
        QTest::newRow("percent") << "outlets" << "company_code" << "100%25";
        QTest::newRow("question mark and slash") << "outlets" << "company_code" << "a/b?c";
        QTest::newRow("non-ASCII") << "outlets" << "company_code" << QStringLiteral("Café Zürich 東京");
        QTest::newRow("everything") << "outlets" << "company_code" << QStringLiteral(" a&b#c+d=e ü ");
        QTest::newRow("outlet value") << "settings" << "outlet" << "7&pos_id=3";
        // clang-format on
    }
    void queryValueArrivesWhole()
    {
        QFETCH(QString, route);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestEnv env;
        // The answer is scripted by path alone, so the query is cut off:
        // /outlet/app/api/list?company_code= becomes /outlet/app/api/list.
        const QString path = Url::routes(route).section(u'?', 0, 0);
        env.backend().on(QStringLiteral("GET"), path, 200, "[]");

        HttpClient client;
        (void)TestEnv::wait(client.get(Url::route(env.backend().hostPort(), route, value)));

        const auto requests = env.backend().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].path, path);
        QCOMPARE(requests[0].queryValue(key), value);
        // Counts the items of the raw query: an unescaped ampersand in the value would make two of
        // them.
        QCOMPARE(QUrlQuery(requests[0].query).queryItems().size(), 1);
    }
};

// Nothing here needs a window; the event loop of a QCoreApplication is enough for the network
// calls.
QTEST_GUILESS_MAIN(TestUrl)
#include "tst_url.moc"

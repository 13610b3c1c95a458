// The company-code screen: the directory lookup, what it stores, where it
// leads and what it says.
#include "accessfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "networking/installation.h"
#include "view/apipage/apipage.h"
#include "view/outlet/outletpage.h"

#include <QTest>

using namespace Access;

// Runs ApiPage inside a real MyApp against a fake backend and compares the store, the screen stack
// and the toasts after each lookup. Every test builds a TestEnv, then a MyApp, and gets its page
// from showApiPage, which leaves that page as the only screen. Most then wait on doValidateKey;
// tests that must act while the request is still out call validateKey and poll instead. Stack
// depth is the main signal: 1 means the lookup opened nothing, and every outlet screen adds one.
class TestCompanyCode : public QObject
{
    Q_OBJECT

    static ApiPage *showApiPage(MyApp &app, const QString &code)
    {
        // The page is handed to the stack and never deleted here; callers use the returned pointer
        // only while the page is still on the stack.
        auto *page = new ApiPage(app);
        app.stack().clearAndShow(page);
        page->setCompanyCode(code);
        return page;
    }

private slots:
    void validCodeStoresAndOpensOutlets()
    {
        TestEnv env;
        MyApp app;
        // The answered url is the fake backend's own address, so the stored value points back at
        // it and not at a made-up host.
        env.backend().onJson(QStringLiteral("POST"), kDirectory, 200,
                             {{"name", "Demo Company"}, {"url", env.backend().hostPort().toStdString()}});
        ApiPage *page = showApiPage(app, QStringLiteral("DEMO"));
        TestEnv::wait(page->doValidateKey());

        QCOMPARE(env.read("name"), QStringLiteral("Demo Company"));
        QCOMPARE(env.read("url"), env.backend().hostPort());
        QCOMPARE(env.read("key"), QStringLiteral("DEMO"));
        QCOMPARE(app.stack().depth(), 2);
        QVERIFY(app.stack().topAs<OutletPage>());
        QCOMPARE(env.toasts(), QStringList{});

        // constFirst needs a non-empty list. The checks above return from the test on failure, so
        // this line is reached only once a lookup has stored its result.
        const RecordedRequest request = env.backend().requests(QStringLiteral("POST"), kDirectory).constFirst();
        QCOMPARE(request.formNames(), QStringList{"key"});
        QCOMPARE(request.formValue(QStringLiteral("key")), QStringLiteral("DEMO"));
        QVERIFY(!request.hasHeader(QStringLiteral("Authorization")));

        // Back returns to the code screen with the code still typed.
        app.stack().back();
        // This compares pointers: the same page object must come back, not a new one filled with
        // the same text.
        QCOMPARE(app.stack().top(), page);
        QCOMPARE(page->companyCode(), QStringLiteral("DEMO"));
    }

    // The code is sent exactly as typed: blanks and ampersands stay in the one value.
    void codeIsSentUnchanged_data()
    {
        QTest::addColumn<QString>("code");
        // Sent without escaping, the ampersand would split this into two form fields, key and B,
        // and trimming would drop the outer blanks.
        QTest::newRow("blank and ampersand") << " A&B=1 ";
        QTest::newRow("empty") << "";
        QTest::newRow("non-ascii") << "Café";
    }
    void codeIsSentUnchanged()
    {
        QFETCH(QString, code);
        TestEnv env;
        MyApp app;
        env.backend().onJson(QStringLiteral("POST"), kDirectory, 200,
                             {{"name", "N"}, {"url", env.backend().hostPort().toStdString()}});
        TestEnv::wait(showApiPage(app, code)->doValidateKey());
        QCOMPARE(env.backend().requests(QStringLiteral("POST"), kDirectory).constFirst().formValue("key"), code);
        QCOMPARE(env.read("key"), code);
    }

    void failedLookupSaysInvalidKey_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("unknown code 404") << 404 << QByteArray(R"({"detail":"Not found."})");
        QTest::newRow("numeric url") << 200 << QByteArray(R"({"name":"N","url":12})");
        // The url here is proper text, yet the test expects the old url to survive, so one value
        // of the wrong kind rejects the whole answer.
        QTest::newRow("numeric name") << 200 << QByteArray(R"({"name":5,"url":"u"})");
        QTest::newRow("html page with 200") << 200 << QByteArray("<html><body>Bad gateway</body></html>");
        QTest::newRow("empty body with 200") << 200 << QByteArray();
        QTest::newRow("list with 200") << 200 << QByteArray("[]");
        QTest::newRow("server error") << 500 << QByteArray();
    }
    void failedLookupSaysInvalidKey()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestEnv env;
        MyApp app;
        // A url is seeded so that an untouched value can be told from a cleared one; key and name
        // start unset and must stay so.
        env.store(QStringLiteral("url"), QStringLiteral("earlier.example"));
        env.backend().on(QStringLiteral("POST"), kDirectory, status, body);
        TestEnv::wait(showApiPage(app, QStringLiteral("NOPE"))->doValidateKey());
        QCOMPARE(env.toasts(), QStringList{"Invalid key"});
        QCOMPARE(env.read("url"), QStringLiteral("earlier.example"));
        QCOMPARE(env.read("key"), QString());
        QCOMPARE(env.read("name"), QString());
        QCOMPARE(app.stack().depth(), 1);
    }

    void noConnectionSaysInvalidKey()
    {
        TestEnv env;
        MyApp app;
        Installation installation = Installation::current();
        // Nothing normally listens on port 1 of the local machine, so the connection fails without
        // leaving it.
        installation.directoryService = QStringLiteral("http://127.0.0.1:1");
        Installation::setCurrent(installation);
        TestEnv::wait(showApiPage(app, QStringLiteral("DEMO"))->doValidateKey());
        QCOMPARE(env.toasts(), QStringList{"Invalid key"});
        QCOMPARE(app.stack().depth(), 1);
    }

    // A 202 counts neither as success nor as failure: the body would do with a 200, but nothing is
    // stored, shown or opened.
    void otherSuccessStatusDoesNothing()
    {
        TestEnv env;
        MyApp app;
        env.backend().on(QStringLiteral("POST"), kDirectory, 202, R"({"name":"N","url":"u"})");
        TestEnv::wait(showApiPage(app, QStringLiteral("DEMO"))->doValidateKey());
        QCOMPARE(env.toasts(), QStringList{});
        QCOMPARE(env.read("url"), QString());
        QCOMPARE(app.stack().depth(), 1);
    }

    // An absent name is not an error, unlike a numeric one: the old name stays while url and key
    // handling goes on and the outlets open.
    void missingNameStillOpensOutlets()
    {
        TestEnv env;
        MyApp app;
        env.store(QStringLiteral("name"), QStringLiteral("Old"));
        env.backend().onJson(QStringLiteral("POST"), kDirectory, 200,
                             {{"url", env.backend().hostPort().toStdString()}});
        TestEnv::wait(showApiPage(app, QStringLiteral("DEMO"))->doValidateKey());
        QCOMPARE(env.read("name"), QStringLiteral("Old"));
        QCOMPARE(env.read("url"), env.backend().hostPort());
        QVERIFY(app.stack().topAs<OutletPage>());
    }

    // The key stored is the text shown when the answer arrives.
    void storesCodeAsTypedWhenAnswerArrives()
    {
        TestEnv env;
        MyApp app;
        // The 300 ms delay keeps the request open long enough for the text to be changed before
        // the answer.
        env.backend().on(QStringLiteral("POST"), kDirectory,
                         FakeResponse{.status = 200,
                                      .body = QByteArray::fromStdString(
                                          Json{{"name", "N"}, {"url", env.backend().hostPort().toStdString()}}.dump()),
                                      .delayMs = 300,
                                      .headers = {}});
        ApiPage *page = showApiPage(app, QStringLiteral("DEM"));
        // The request takes "DEM" at this call. The text becomes "DEMO" on the next line, and that
        // is what gets stored.
        page->validateKey();
        page->setCompanyCode(QStringLiteral("DEMO"));
        QTRY_VERIFY(app.stack().topAs<OutletPage>());
        QCOMPARE(env.read("key"), QStringLiteral("DEMO"));
        QCOMPARE(env.backend().requests().constFirst().formValue("key"), QStringLiteral("DEM"));
    }

    // Each press runs its own lookup, so the depth goes from 1 to 3, with the code screen at index
    // 0 and outlet screens at 1 and 2.
    void twoPressesOpenTwoOutletScreens()
    {
        TestEnv env;
        MyApp app;
        env.backend().onJson(QStringLiteral("POST"), kDirectory, 200,
                             {{"name", "N"}, {"url", env.backend().hostPort().toStdString()}});
        ApiPage *page = showApiPage(app, QStringLiteral("DEMO"));
        page->validateKey();
        page->validateKey();
        QTRY_COMPARE(app.stack().depth(), 3);
        QVERIFY(qobject_cast<OutletPage *>(app.stack().screens().at(1)));
        QVERIFY(qobject_cast<OutletPage *>(app.stack().screens().at(2)));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestCompanyCode)
#include "tst_companycode.moc"

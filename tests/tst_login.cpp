// Login (the messages, the employee check, what is stored), the login form
// and screen, and logout online and offline.
#include "accessfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/splashscreen.h"
#include "database/databasehelper.h"
#include "model/access/auth.h"
#include "model/access/passwordverifier.h"
#include "networking/credentialstore.h"
#include "networking/offlinedata.h"
#include "view/login/loginpage.h"
#include "view/pinlock/pinlock.h"
#include "view/pos/pospage.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Access;

namespace {

// Runs logins and logouts against a scripted backend and checks the toasts shown, the requests
// sent and what the credential store holds afterwards. Each test builds its own TestEnv; nearly
// all then call prepare, which stores the company with an outlet and scripts answers that let
// everything succeed. A test makes its case by overriding single answers after prepare, so that
// they replace the happy ones. Tasks are run to their end with TestEnv::wait, or kept running
// while the state in between is checked.
void prepare(TestEnv &env, const QString &outlet = QStringLiteral("1"))
{
    env.storeCompany(outlet);
    scriptHappyBackend(env.backend());
}

// The count comes back as one row with one text column, so three products compare equal to
// {{"3"}}.
QList<QStringList> productCount(TestEnv &env)
{
    return env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_product"));
}

} // namespace

// QTest pairs a slot with the slot of the same name ending in _data and runs it once per row, so
// every row starts with a fresh TestEnv.
class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void successStoresCredentialsAndRefreshes()
    {
        TestEnv env;
        prepare(env);
        QVERIFY(TestEnv::wait(Auth::checkAuth(QStringLiteral("cashier1"), QStringLiteral("demo1234"))));
        // A successful login is silent; a toast here would mean that a step failed on the way.
        QCOMPARE(env.toasts(), QStringList{});
        QCOMPARE(env.read("token"), QStringLiteral("tok-123"));
        QCOMPARE(env.read("username"), QStringLiteral("cashier1"));
        // The verifier is an Argon2id hash, so it is checked by its prefix and by verifying
        // passwords against it, not against a fixed text.
        const QString verifier = env.read("password");
        QVERIFY(verifier.startsWith(u"$argon2id$"));
        QVERIFY(!verifier.contains(u"demo1234"));
        QVERIFY(PasswordVerifier::verifyNow(verifier, QStringLiteral("demo1234")));
        // One character more than the right password must fail, which rules out a comparison of
        // the beginning only.
        QVERIFY(!PasswordVerifier::verifyNow(verifier, QStringLiteral("demo12345")));
        // The outlet was refreshed before the answer.
        QCOMPARE(env.read("outletname"), QStringLiteral("Main Street"));
        // The three products are already in the database when checkAuth returns, so the refresh is
        // part of the login and not left running behind it.
        QCOMPARE(productCount(env), (QList<QStringList>{{"3"}}));

        const RecordedRequest list = env.backend().requests(QStringLiteral("GET"), kOutletList).constFirst();
        QCOMPARE(list.queryValue(QStringLiteral("company_code")), QStringLiteral("DEMO"));
        // No token exists yet at this point, so the list is asked for with the company code alone.
        QVERIFY(!list.hasHeader(QStringLiteral("Authorization")));
        const RecordedRequest token = env.backend().requests(QStringLiteral("POST"), kToken).constFirst();
        // Compares the whole list, so an additional or reordered form field fails as well.
        QCOMPARE(token.formNames(), (QStringList{"username", "password"}));
        QCOMPARE(token.formValue(QStringLiteral("username")), QStringLiteral("cashier1"));
        QCOMPARE(token.formValue(QStringLiteral("password")), QStringLiteral("demo1234"));
        QVERIFY(!token.hasHeader(QStringLiteral("Authorization")));
        // Stored in the credential store, never in the preferences file.
        TestEnv::wait(OfflineData::flush());
        // Searched after the flush above has been waited for. The listing covers the files
        // directly in the data directory, not those in subdirectories.
        QDir dir(env.dataDir());
        for (const QString &file : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray content = f.readAll();
            // The message names the file in which the token or the verifier was found.
            QVERIFY2(!content.contains("tok-123") && !content.contains("argon2id"), qPrintable(file));
        }
    }

    // The rows show the order of the checks: connection, user name, password, outlet list,
    // employee, token request. The first one that fails decides the message, and nothing after it
    // runs.
    void failuresSayWhy_data()
    {
        // clang-format off
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("outlet");
        QTest::addColumn<int>("listStatus");
        QTest::addColumn<int>("tokenStatus");
        QTest::addColumn<QString>("message");
        // Tells how far the login came: 0 means it stopped before asking for a token, 1 that the
        // token request itself was refused.
        QTest::addColumn<int>("tokenRequests");

        // If the fields were checked first, this row would show "Enter valid username" instead.
        QTest::newRow("offline, even with empty fields") << false << "" << "" << "1" << 200 << 200
                                                          << "Please Check Internet Connection" << 0;
        QTest::newRow("both empty: user name first") << true << "" << "" << "1" << 200 << 200 << "Enter valid username" << 0;
        QTest::newRow("empty password") << true << "cashier1" << "" << "1" << 200 << 200 << "Enter valid password" << 0;
        // The backend would hand out a token here (status 200), so the refusal comes from the
        // employee check alone.
        QTest::newRow("not an employee of the outlet") << true << "cashier2" << "pw" << "1" << 200 << 200
                                                        << "Invalid credentials" << 0;
        // The name is compared exactly. With case folding or trimming, this row and the next would
        // reach the token request and count 1.
        QTest::newRow("name differs in case") << true << "Cashier1" << "pw" << "1" << 200 << 200 << "Invalid credentials" << 0;
        QTest::newRow("name differs by a blank") << true << "cashier1 " << "pw" << "1" << 200 << 200
                                                  << "Invalid credentials" << 0;
        // Outlet 99 is stored as the till's outlet but has no entry in the answer, so there are no
        // employees to match and the login is refused.
        QTest::newRow("outlet not in the list") << true << "cashier1" << "pw" << "99" << 200 << 200
                                                << "Invalid credentials" << 0;
        // Shows the same text as a failed employee check; only the request count tells the two
        // apart.
        QTest::newRow("token request 400") << true << "cashier1" << "wrong" << "1" << 200 << 400 << "Invalid credentials" << 1;
        QTest::newRow("token request 403") << true << "cashier1" << "pw" << "1" << 200 << 403
                                           << "User is logged in from another device" << 1;
        // A 403 means the same from either request, but here it ends the login before the token
        // request.
        QTest::newRow("outlet list 403") << true << "cashier1" << "pw" << "1" << 403 << 200
                                         << "User is logged in from another device" << 0;
        // Statuses without a message of their own, such as 500 and 404, end in the general text.
        QTest::newRow("token request 500") << true << "cashier1" << "pw" << "1" << 200 << 500 << "Something went wrong" << 1;
        QTest::newRow("outlet list 404") << true << "cashier1" << "pw" << "1" << 404 << 200 << "Something went wrong" << 0;
        // clang-format on
    }
    void failuresSayWhy()
    {
        QFETCH(bool, online);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, outlet);
        QFETCH(int, listStatus);
        QFETCH(int, tokenStatus);
        QFETCH(QString, message);
        QFETCH(int, tokenRequests);
        TestEnv env;
        prepare(env, outlet);
        env.setOnline(online);
        // Both answers are set in every row, so a row with 200 and 200 fails for its user name,
        // password, outlet or connection and not for the backend.
        env.backend().on(QStringLiteral("GET"), kOutletList, listStatus,
                         QByteArray::fromStdString(outletList().dump()));
        env.backend().on(QStringLiteral("POST"), kToken, tokenStatus,
                         tokenStatus == 200 ? R"({"token":"tok-123"})" : R"({"non_field_errors":["x"]})");

        QCOMPARE(TestEnv::wait(Auth::checkAuth(username, password)), false);
        // Compares the whole list: exactly one toast, with no second message from a later step.
        QCOMPARE(env.toasts(), QStringList{message});
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kToken), tokenRequests);
        // A null and an empty QString compare equal, so this holds for a missing entry as well as
        // for an empty one.
        QCOMPARE(env.read("token"), QString());
        QCOMPARE(env.read("username"), QString());
        QCOMPARE(env.read("password"), QString());
    }

    // Answers of the wrong shape: "Something went wrong", nothing stored.
    void badAnswers_data()
    {
        // clang-format off
        QTest::addColumn<QString>("path");
        // Only the answer at the row's path is spoiled; the other request keeps its happy answer.
        // The status stays 200, so the body alone decides.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("outlet list is html") << kOutletList << QByteArray("<html>proxy error</html>");
        QTest::newRow("outlet list empty body") << kOutletList << QByteArray();
        // Valid JSON for outlet 1, and the text even equals the user name, but a plain string is
        // not accepted in place of the list.
        QTest::newRow("employees not a list") << kOutletList << QByteArray(R"([{"id":1,"working_employees":"cashier1"}])");
        QTest::newRow("token missing") << kToken << QByteArray(R"({"detail":"ok"})");
        // A number is not turned into the text "5"; the token has to be a JSON string.
        QTest::newRow("token numeric") << kToken << QByteArray(R"({"token":5})");
        QTest::newRow("token answer html") << kToken << QByteArray("<html></html>");
        // clang-format on
    }
    void badAnswers()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        TestEnv env;
        prepare(env);
        // The method follows from the path: the token is requested with POST, the outlet list with
        // GET.
        env.backend().on(path == kToken ? QStringLiteral("POST") : QStringLiteral("GET"), path, 200, body);
        QCOMPARE(TestEnv::wait(Auth::checkAuth(QStringLiteral("cashier1"), QStringLiteral("pw"))), false);
        QCOMPARE(env.toasts(), QStringList{"Something went wrong"});
        QCOMPARE(env.read("token"), QString());
    }

    // Neither the user "nobody" nor outlet 99 would pass the employee check, so success shows that
    // a 204 skips it and leaves the decision to the token request.
    void outletListWithoutDataSkipsEmployeeCheck()
    {
        TestEnv env;
        prepare(env, QStringLiteral("99"));
        env.backend().on(QStringLiteral("GET"), kOutletList, 204, {});
        QVERIFY(TestEnv::wait(Auth::checkAuth(QStringLiteral("nobody"), QStringLiteral("pw"))));
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kToken), 1);
    }

    // The body holds a usable token, but with status 202 it is not taken. Unlike a 500, this ends
    // without any toast.
    void tokenAnswerWithoutDataIsNoLogin()
    {
        TestEnv env;
        prepare(env);
        env.backend().on(QStringLiteral("POST"), kToken, 202, R"({"token":"tok-123"})");
        QCOMPARE(TestEnv::wait(Auth::checkAuth(QStringLiteral("cashier1"), QStringLiteral("pw"))), false);
        QCOMPARE(env.toasts(), QStringList{});
        QCOMPARE(env.read("token"), QString());
    }

    // The token is stored before the outlet refresh; a failed refresh still
    // logs in, without remembering the user for the PIN lock.
    void failedRefreshStillLogsIn()
    {
        TestEnv env;
        prepare(env);
        // The settings are fetched during the refresh, after the token was granted, so this
        // failure comes too late to refuse the login.
        env.backend().on(QStringLiteral("GET"), kSettings, 500, R"({"detail":"down"})");
        QVERIFY(TestEnv::wait(Auth::checkAuth(QStringLiteral("cashier1"), QStringLiteral("demo1234"))));
        QCOMPARE(env.toasts(), QStringList{"Something went wrong"});
        QCOMPARE(env.read("token"), QStringLiteral("tok-123"));
        QCOMPARE(env.read("username"), QString());
        QCOMPARE(env.read("password"), QString());
    }

    // While the outlet refresh runs, the credential store already holds the
    // verifier beside the token: a crash there leaves a login the PIN lock
    // accepts, never a token that nothing unlocks.
    void tokenIsStoredAfterItsVerifier()
    {
        TestEnv env;
        prepare(env);
        // The delayed settings answer holds the refresh open long enough to read the store in the
        // middle of the login.
        env.backend().on(
            QStringLiteral("GET"), kSettings,
            FakeResponse{.body = QByteArray::fromStdString(settings().dump()), .delayMs = 1500, .headers = {}});
        // The task is kept instead of waited for, so the login is still under way during the reads
        // below.
        QCoro::Task<bool> login = Auth::checkAuth(QStringLiteral("cashier1"), QStringLiteral("demo1234"));
        // Runs the event loop until the settings request has arrived, which marks the start of the
        // refresh.
        QTRY_COMPARE(env.backend().count(QStringLiteral("GET"), kSettings), 1);
        const std::optional<QString> token = TestEnv::wait(CredentialStore::read(QStringLiteral("token")));
        const std::optional<QString> verifier = TestEnv::wait(CredentialStore::read(QStringLiteral("password")));
        QCOMPARE(token, QStringLiteral("tok-123"));
        // Tests the optional before dereferencing it, so a missing verifier fails the test instead
        // of being read.
        QVERIFY(verifier && PasswordVerifier::verifyNow(*verifier, QStringLiteral("demo1234")));
        // A task can only be moved, not copied. Waiting for it here also ends the login before env
        // is destroyed.
        QVERIFY(TestEnv::wait(std::move(login)));
    }

    void formShowsSpinnerAndOpensSellingScreen()
    {
        TestEnv env;
        prepare(env);
        // The delay keeps the form busy while the second press is made.
        env.backend().on(QStringLiteral("POST"), kToken,
                         FakeResponse{.status = 200, .body = R"({"token":"tok-123"})", .delayMs = 200, .headers = {}});
        MyApp app(/*deferStart=*/true);
        // The splash screen lies under the login page, so a final depth of 1 shows that the
        // selling screen replaced both.
        app.stack().clearAndShow(new SplashScreen(app));
        auto *page = new LoginPage(app);
        app.stack().push(page);
        Tablet *form = page->form();
        QVERIFY(form->hide());
        form->toggleHide();
        QVERIFY(!form->hide());
        form->setUsername(QStringLiteral("cashier1"));
        form->setPassword(QStringLiteral("demo1234"));
        QSignalSpy idle(form, &Tablet::idleChanged);
        form->login();
        // The form is busy as soon as login() returns, before the event loop runs again; the
        // second press relies on that.
        QVERIFY(!form->idle());
        form->login(); // a second press while busy starts nothing
        QTRY_VERIFY(app.stack().topAs<POSPage>());
        QCOMPARE(app.stack().depth(), 1);
        // Counted once the selling screen is open, when a request from the second press would have
        // shown up too.
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kToken), 1);
    }

    // The password is left unset, so the login ends at the field check. The page must stay on top
    // and accept another try.
    void formReturnsToIdleAfterFailure()
    {
        TestEnv env;
        prepare(env);
        MyApp app;
        auto *page = new LoginPage(app);
        app.stack().clearAndShow(page);
        page->form()->setUsername(QStringLiteral("cashier1"));
        TestEnv::wait(page->form()->doLogin());
        QVERIFY(page->form()->idle());
        QCOMPARE(app.stack().top(), page);
        QCOMPARE(env.toasts(), QStringList{"Enter valid password"});
    }

    // A backend that stops answering ends the login after the idle timeout:
    // "Something went wrong", the form idle again, nothing stored.
    void stalledBackendEndsLogin_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeResponse::Stall>("stall");
        // The first row stalls the first request of the login; the second lets the list through
        // and stalls the request after it.
        QTest::newRow("outlet list never answered") << "GET" << kOutletList << FakeResponse::Stall::Answer;
        QTest::newRow("token answer stops halfway") << "POST" << kToken << FakeResponse::Stall::Body;
    }
    void stalledBackendEndsLogin()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(FakeResponse::Stall, stall);
        TestEnv env;
        prepare(env);
        env.setTimeouts(5000, 300);
        // The body is JSON cut off after the colon, so the part that arrives before the stall
        // yields no token.
        env.backend().on(method, path, FakeResponse{.status = 200, .body = "{\"token\":", .stall = stall});
        MyApp app;
        auto *page = new LoginPage(app);
        app.stack().clearAndShow(page);
        page->form()->setUsername(QStringLiteral("cashier1"));
        page->form()->setPassword(QStringLiteral("pw"));
        // Returns only once the login has given up; without a timeout the test would hang here.
        TestEnv::wait(page->form()->doLogin());
        QVERIFY(page->form()->idle());
        QCOMPARE(app.stack().top(), page);
        QCOMPARE(env.toasts(), QStringList{"Something went wrong"});
        QCOMPARE(env.read("token"), QString());
    }

    void loginScreenForwardsToPinLockWithToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("token stored") << "tok-1";
        QTest::newRow("no token") << "";
    }
    void loginScreenForwardsToPinLockWithToken()
    {
        QFETCH(QString, token);
        TestEnv env;
        // The row without a token leaves the entry out of the store rather than storing an empty
        // text.
        if (!token.isEmpty())
            env.store(QStringLiteral("token"), token);
        MyApp app(/*deferStart=*/true);
        app.stack().clearAndShow(new SplashScreen(app));
        auto *page = new LoginPage(app);
        app.stack().push(page);
        TestEnv::wait(page->checkLogin());
        if (token.isEmpty()) {
            QCOMPARE(app.stack().top(), page);
        } else {
            // The depth falls from 2 to 1: the PIN lock takes the place of the splash screen and
            // the login page instead of lying above them.
            QVERIFY(app.stack().topAs<PinLock>());
            QCOMPARE(app.stack().depth(), 1);
        }
    }

    void logoutOnlineRemovesCredentials()
    {
        TestEnv env;
        prepare(env);
        // A real login, so the token sent at logout is the one the backend gave out, and the
        // outlet name comes from the refresh.
        QVERIFY(TestEnv::wait(Auth::checkAuth(QStringLiteral("cashier1"), QStringLiteral("demo1234"))));
        // Puts a line in the cart, so that the count of 0 at the end proves that logout emptied
        // it.
        TestEnv::wait(DatabaseHelper::instance().insertCart({{"cart_productid", 1},
                                                             {"cart_productname", "P"},
                                                             {"cart_productprice", "1"},
                                                             {"cart_productimage", "i"},
                                                             {"cart_productcount", 1},
                                                             {"cart_productTax", "5"}}));

        TestEnv::wait(Auth::logout());
        const RecordedRequest request = env.backend().requests(QStringLiteral("POST"), kLogout).constFirst();
        // The token travels as the only form field and not in an Authorization header.
        QCOMPARE(request.formNames(), QStringList{"token"});
        QCOMPARE(request.formValue(QStringLiteral("token")), QStringLiteral("tok-123"));
        QVERIFY(!request.hasHeader(QStringLiteral("Authorization")));
        QCOMPARE(env.read("token"), QString());
        QCOMPARE(env.read("username"), QString());
        QCOMPARE(env.read("password"), QString());
        // Only the login is removed. The server address, company key and outlet stay, so the till
        // remains set up for the next cashier.
        QCOMPARE(env.read("url"), env.backend().hostPort());
        QCOMPARE(env.read("key"), QStringLiteral("DEMO"));
        QCOMPARE(env.read("outlet"), QStringLiteral("1"));
        QCOMPARE(env.read("outletname"), QStringLiteral("Main Street"));
        // Polls the table, so the cart may also be emptied shortly after logout has returned.
        QTRY_COMPARE(env.sql("SELECT COUNT(*) FROM tbl_cart"), (QList<QStringList>{{"0"}}));
    }

    void logoutThatFailsRemovesNothing_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("toasts");
        // The 200 plays no part in this row, since no request is sent while offline.
        QTest::newRow("offline") << false << 200 << QStringList{"Please Check Internet Connection"};
        QTest::newRow("server error") << true << 500 << QStringList{};
        QTest::newRow("unauthorised") << true << 401 << QStringList{};
        // Being a 2xx status is not enough: a 202 leaves the credentials in place just like an
        // error.
        QTest::newRow("other success status") << true << 202 << QStringList{};
    }
    void logoutThatFailsRemovesNothing()
    {
        QFETCH(bool, online);
        QFETCH(int, status);
        QFETCH(QStringList, toasts);
        TestEnv env;
        prepare(env);
        // The credentials are stored directly, without a login, so each value is known and can be
        // compared after the failed logout.
        env.store(QStringLiteral("token"), QStringLiteral("tok-1"));
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        env.store(QStringLiteral("password"), PasswordVerifier::createNow(QStringLiteral("pw")));
        env.backend().on(QStringLiteral("POST"), kLogout, status, R"({"detail":"x"})");
        env.setOnline(online);
        TestEnv::wait(Auth::logout());
        // Only the offline row shows a toast; a logout refused by the server leaves the cashier
        // logged in without a message.
        QCOMPARE(env.toasts(), toasts);
        QCOMPARE(env.read("token"), QStringLiteral("tok-1"));
        QCOMPARE(env.read("username"), QStringLiteral("cashier1"));
        QVERIFY(!env.read("password").isEmpty());
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kLogout), online ? 1 : 0);
    }
};

// The tests create pages, so they need the GUI application object this macro sets up.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"

// The outlet's settings, the outlet-state check (online refresh, offline
// opening hours with an injected clock) and the POS session lookups.
#include "accessfixture.h"
#include "testenv.h"

#include "database/databasehelper.h"
#include "model/outlet/offlinemodel.h"
#include "model/outlet/posmodel.h"
#include "utils/clock.h"
#include "utils/errors.h"

#include <QTest>

using namespace Access;

namespace {
// The storage keys that a settings download writes. settingsOfWrongShapeStoreNothing goes through
// them to show that nothing was written, so a new setting is covered there only once it is added
// here.
const QStringList kSettingKeys = {"currency", "outletname", "outletaddress", "logo", "opentime", "closetime", "footer"};
}

// OfflineModel::appOffline has two paths. Online it downloads the settings, stores the outlet and
// refreshes the catalogue; offline it compares the clock with the stored opening hours. The tests
// choose the path with setOnline and script whatever answers the path needs.
class TestOutletState : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also when a check has failed and
    // returned early, so a fixed time cannot carry over into the next test.
    void cleanup() { Clock::setForTesting({}); }

    void openingHours_data()
    {
        // clang-format off
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("isOpen");
        // Closing after midnight moves to tomorrow; 00:xx counts as 24:xx.
        QTest::newRow("10-02 at 23:30") << "10:00:00" << "02:00:00" << QTime(23, 30) << true;
        // Closing at 02:00 becomes 26:00 and 00:30 becomes 24:30, which lies between 10:00 and
        // 26:00.
        QTest::newRow("10-02 at 00:30") << "10:00:00" << "02:00:00" << QTime(0, 30) << true;
        // Only the hour 0 is moved. 01:30 stays 01:30 of the current day, which is before opening
        // at 10:00.
        QTest::newRow("10-02 at 01:30") << "10:00:00" << "02:00:00" << QTime(1, 30) << false;
        // The move applies with an evening closing time too: 24:30 is past 23:00. Without it,
        // 00:30 would be before 09:00, which is closed as well.
        QTest::newRow("09-23 at 00:30") << "09:00:00" << "23:00:00" << QTime(0, 30) << false;
        QTest::newRow("08-20 at 07:59:59") << "08:00:00" << "20:00:00" << QTime(7, 59, 59) << false;
        // Both ends belong to the opening hours: 08:00:00 and 20:00:00 are open, one second
        // outside either is closed.
        QTest::newRow("08-20 at 08:00:00") << "08:00:00" << "20:00:00" << QTime(8, 0) << true;
        QTest::newRow("08-20 at 20:00:00") << "08:00:00" << "20:00:00" << QTime(20, 0) << true;
        // Fractions of a second are ignored, so 20:00:00.900 still counts as 20:00:00.
        QTest::newRow("08-20 at 20:00:00.900") << "08:00:00" << "20:00:00" << QTime(20, 0, 0, 900) << true;
        QTest::newRow("08-20 at 20:00:01") << "08:00:00" << "20:00:00" << QTime(20, 0, 1) << false;
        QTest::newRow("18-03 at 23:00") << "18:00:00" << "03:00:00" << QTime(23, 0) << true;
        QTest::newRow("18-03 at 00:15") << "18:00:00" << "03:00:00" << QTime(0, 15) << true;
        // As with 01:30 above, 02:30 is taken as a time before the 18:00 opening and not as the
        // tail of the previous evening.
        QTest::newRow("18-03 at 02:30") << "18:00:00" << "03:00:00" << QTime(2, 30) << false;
        // Equal times do not move the closing to tomorrow. The outlet is then open for that one
        // second, not around the clock.
        QTest::newRow("equal at 10:00:00") << "10:00:00" << "10:00:00" << QTime(10, 0) << true;
        QTest::newRow("equal at 10:00:01") << "10:00:00" << "10:00:00" << QTime(10, 0, 1) << false;
        QTest::newRow("equal at 09:59:59") << "10:00:00" << "10:00:00" << QTime(9, 59, 59) << false;
        QTest::newRow("single-digit hour") << "8:00:00" << "20:00:00" << QTime(12, 0) << true;
        // clang-format on
    }
    void openingHours()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QTime, now);
        QFETCH(bool, isOpen);
        TestEnv env;
        env.setOnline(false);
        env.store(QStringLiteral("opentime"), open);
        env.store(QStringLiteral("closetime"), close);
        // The date is fixed along with the time, so the result does not depend on the day the test
        // runs. The lambda takes a copy of the row's time.
        Clock::setForTesting([now] { return QDateTime(QDate(2024, 5, 10), now); });

        QCOMPARE(TestEnv::wait(OfflineModel::appOffline(QStringLiteral("1"))), isOpen);
        // The toast appears only when the answer is false; an open outlet passes silently.
        QCOMPARE(env.toasts(), isOpen ? QStringList{} : QStringList{"POS session is closed"});
        QCOMPARE(env.backend().requests().size(), 0);
    }

    void noStoredHoursAsksForConnection_data()
    {
        // clang-format off
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        // One missing time is enough. The answer is false as for a closed outlet, but the toast
        // asks for a connection, because without both times nothing can be decided.
        QTest::newRow("neither") << "" << "";
        QTest::newRow("no closing") << "08:00:00" << "";
        QTest::newRow("no opening") << "" << "20:00:00";
        // clang-format on
    }
    void noStoredHoursAsksForConnection()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        TestEnv env;
        env.setOnline(false);
        // An empty column means that the key is never written, which is different from storing an
        // empty string.
        if (!open.isEmpty())
            env.store(QStringLiteral("opentime"), open);
        if (!close.isEmpty())
            env.store(QStringLiteral("closetime"), close);
        QCOMPARE(TestEnv::wait(OfflineModel::appOffline(QStringLiteral("1"))), false);
        QCOMPARE(env.toasts(), QStringList{"Please check internet connection"});
    }

    void badStoredHoursFailWithoutToast_data()
    {
        QTest::addColumn<QString>("close");
        // The opening time is valid in every row, so the error must come from the closing time.
        // Hours, minutes and seconds are all required, the hour must exist, and blanks are not
        // trimmed.
        QTest::newRow("no seconds") << "10:00";
        QTest::newRow("words") << "ten o'clock";
        QTest::newRow("hour out of range") << "25:00:00";
        QTest::newRow("blank around") << " 10:00:00";
    }
    void badStoredHoursFailWithoutToast()
    {
        QFETCH(QString, close);
        TestEnv env;
        env.setOnline(false);
        env.store(QStringLiteral("opentime"), QStringLiteral("08:00:00"));
        env.store(QStringLiteral("closetime"), close);
        // Caught by hand because the message matters as well as the type: it has to name the
        // expected format.
        try {
            TestEnv::wait(OfflineModel::appOffline(QStringLiteral("1")));
            QFAIL("no error");
        } catch (const TarvikError &e) {
            QVERIFY2(e.message().contains(u"hours:minutes:seconds"), qPrintable(e.message()));
        }
        // Unreadable hours reach the caller as an error only, without either of the two toasts
        // used for closed or missing hours.
        QCOMPARE(env.toasts(), QStringList{});
    }

    void settingsAreStored()
    {
        TestEnv env;
        // The stored outlet is 1 while the settings are requested for 3, so the query check below
        // shows that the argument decides and not the stored value.
        env.storeCompany(QStringLiteral("1"));
        env.store(QStringLiteral("token"), QStringLiteral("tok-9"));
        env.backend().onJson(QStringLiteral("GET"), kSettings, 200, settings("08:00:00", "22:00:00"));
        TestEnv::wait(OfflineModel::getSettings(QStringLiteral("3")));
        QCOMPARE(env.read("currency"), QStringLiteral("AED"));
        QCOMPARE(env.read("outletname"), QStringLiteral("Main Street"));
        QCOMPARE(env.read("outletaddress"), QStringLiteral("1 Main Street"));
        QCOMPARE(env.read("logo"), QStringLiteral("/media/logo.png"));
        QCOMPARE(env.read("opentime"), QStringLiteral("08:00:00"));
        QCOMPARE(env.read("closetime"), QStringLiteral("22:00:00"));
        QCOMPARE(env.read("footer"), QStringLiteral("Thank you"));
        const RecordedRequest request = env.backend().requests(QStringLiteral("GET"), kSettings).constFirst();
        QCOMPARE(request.queryValue(QStringLiteral("outlet")), QStringLiteral("3"));
        // The header is the word Token, a space and the stored token.
        QCOMPARE(request.header(QStringLiteral("Authorization")), QStringLiteral("Token tok-9"));
    }

    // Missing or non-text fields keep their earlier values.
    void settingsFieldThatIsNotTextKeepsOldValue()
    {
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("footer"), QStringLiteral("old footer"));
        env.store(QStringLiteral("logo"), QStringLiteral("/old.png"));
        Json answer = settings();
        // The two fields cover both ways to have no text: the footer is absent from the answer and
        // the logo is present but null.
        answer.erase("footer_for_invoice");
        answer["logo"] = nullptr;
        env.backend().onJson(QStringLiteral("GET"), kSettings, 200, answer);
        TestEnv::wait(OfflineModel::getSettings(QStringLiteral("1")));
        QCOMPARE(env.read("footer"), QStringLiteral("old footer"));
        QCOMPARE(env.read("logo"), QStringLiteral("/old.png"));
        // The remaining fields of the same answer are still stored; one unusable field does not
        // stop the others.
        QCOMPARE(env.read("outletname"), QStringLiteral("Main Street"));
        QCOMPARE(env.read("opentime"), QStringLiteral("09:00:00"));
    }

    void settingsOfWrongShapeStoreNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        // In these three bodies only the named object is missing or null. The other fields are
        // still usable, so a version that stored fields while still checking the shape would leave
        // some of them behind.
        Json noOutlet = settings();
        noOutlet.erase("outlet");
        Json nullOutlet = settings();
        nullOutlet["outlet"] = nullptr;
        Json noCountry = settings();
        noCountry["outlet"].erase("country");
        QTest::newRow("no outlet object") << 200 << QByteArray::fromStdString(noOutlet.dump()) << true;
        QTest::newRow("null outlet object") << 200 << QByteArray::fromStdString(nullOutlet.dump()) << true;
        QTest::newRow("no country object") << 200 << QByteArray::fromStdString(noCountry.dump()) << true;
        QTest::newRow("html page with 200") << 200 << QByteArray("<html>oops</html>") << true;
        QTest::newRow("empty body") << 200 << QByteArray() << true;
        QTest::newRow("list") << 200 << QByteArray("[]") << true;
        QTest::newRow("404") << 404 << QByteArray(R"({"detail":"Outlet not found."})") << true;
        // The one row that does not fail: an answer without content is accepted, but it stores
        // nothing either.
        QTest::newRow("204") << 204 << QByteArray() << false;
    }
    void settingsOfWrongShapeStoreNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        TestEnv env;
        env.storeCompany();
        env.backend().on(QStringLiteral("GET"), kSettings, status, body);
        // A flag is used instead of QVERIFY_THROWS_EXCEPTION because the 204 row must finish
        // without an error.
        bool failed = false;
        try {
            TestEnv::wait(OfflineModel::getSettings(QStringLiteral("1")));
        } catch (const TarvikError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
        // A key that was never written reads as an empty string.
        for (const QString &key : kSettingKeys)
            QCOMPARE(env.read(key), QString());
    }

    void onlineRefreshesEverything()
    {
        TestEnv env;
        env.storeCompany(QStringLiteral("1"));
        scriptHappyBackend(env.backend());
        // Called with 2 while 1 is stored: the new outlet has to be stored and also used in the
        // product request.
        QCOMPARE(TestEnv::wait(OfflineModel::appOffline(QStringLiteral("2"))), true);
        QCOMPARE(env.read("outlet"), QStringLiteral("2"));
        QCOMPARE(env.read("outletname"), QStringLiteral("Main Street"));
        // The product and group counts show that the catalogue was already in the tables when the
        // answer came, not still loading.
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_product"))), 3);
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_group"))), 2);
        QCOMPARE(env.backend().requests(QStringLiteral("GET"), kProducts).constFirst().queryValue("outlet"),
                 QStringLiteral("2"));
        QCOMPARE(env.toasts(), QStringList{});
    }

    void onlineSettingsFailureReachesCaller()
    {
        TestEnv env;
        env.storeCompany(QStringLiteral("1"));
        scriptHappyBackend(env.backend());
        // Scripted after scriptHappyBackend, so only the settings answer changes and the catalogue
        // could still be downloaded.
        env.backend().on(QStringLiteral("GET"), kSettings, 500, R"({"detail":"down"})");
        QVERIFY_THROWS_EXCEPTION(HttpError, TestEnv::wait(OfflineModel::appOffline(QStringLiteral("2"))));
        // Settings come first. When they fail, the outlet is not switched and no products are
        // requested, so the stored outlet and the catalogue still belong together.
        QCOMPARE(env.read("outlet"), QStringLiteral("1"));
        QCOMPARE(env.backend().count(QStringLiteral("GET"), kProducts), 0);
    }

    // A failed catalogue refresh answers false; settings and the outlet stay
    // stored, and so does the earlier catalogue.
    void onlineCatalogueFailureAnswersFalse()
    {
        TestEnv env;
        env.storeCompany(QStringLiteral("1"));
        scriptHappyBackend(env.backend());
        // This successful run stores the 3 products that the failed refresh below must not remove.
        QVERIFY(TestEnv::wait(OfflineModel::appOffline(QStringLiteral("1"))));
        env.backend().on(QStringLiteral("GET"), kProducts, 200, "<html>maintenance</html>");
        // Unlike a settings failure, this one is not thrown. By then the settings and the outlet
        // are already stored, hence outlet 2 below.
        QCOMPARE(TestEnv::wait(OfflineModel::appOffline(QStringLiteral("2"))), false);
        QCOMPARE(env.read("outlet"), QStringLiteral("2"));
        QCOMPARE(env.read("footer"), QStringLiteral("Thank you"));
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_product"))), 3);
        QCOMPARE(env.toasts(), QStringList{});
    }

    void posSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<qint64>("id");
        QTest::newRow("open") << 200 << QByteArray(R"({"id":42,"is_closed":false})") << false << qint64(42);
        QTest::newRow("closed") << 200 << QByteArray(R"({"id":7,"is_closed":true})") << true << qint64(7);
        // An answer without content counts as a closed session, with 0 standing for no session id.
        QTest::newRow("nothing to report") << 204 << QByteArray() << true << qint64(0);
    }
    void posSession()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, closed);
        QFETCH(qint64, id);
        TestEnv env;
        env.storeCompany(QStringLiteral("4"));
        env.store(QStringLiteral("token"), QStringLiteral("tok-5"));
        env.backend().on(QStringLiteral("GET"), kSession, status, body);
        // getPosdata returns true when the session is closed, not when it is open.
        QCOMPARE(TestEnv::wait(Posmodel::getPosdata()), closed);
        QCOMPARE(TestEnv::wait(Posmodel::getPosdataId()), id);

        const QList<RecordedRequest> requests = env.backend().requests(QStringLiteral("GET"), kSession);
        // Each lookup sends its own request, with no sharing of the answer. They are logged in
        // call order, so index 0 is getPosdata and index 1 is getPosdataId.
        QCOMPARE(requests.size(), 2);
        for (const RecordedRequest &request : requests) {
            QCOMPARE(request.queryValue(QStringLiteral("outlet")), QStringLiteral("4"));
            QCOMPARE(request.header(QStringLiteral("Authorization")), QStringLiteral("Token tok-5"));
        }
        // Only the state lookup sends the JSON headers.
        QCOMPARE(requests[0].header(QStringLiteral("content-type")), QStringLiteral("application/json"));
        QCOMPARE(requests[0].header(QStringLiteral("accept")), QStringLiteral("application/json"));
        QVERIFY(!requests[1].hasHeader(QStringLiteral("content-type")));
    }

    void posSessionFailuresReachCaller_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("401") << 401 << QByteArray(R"({"detail":"Invalid token."})");
        // Both fields have the wrong type, so the row serves both lookups: neither "42" nor "no"
        // is converted.
        QTest::newRow("string id") << 200 << QByteArray(R"({"id":"42","is_closed":"no"})");
        QTest::newRow("html with 200") << 200 << QByteArray("<html></html>");
    }
    void posSessionFailuresReachCaller()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestEnv env;
        env.storeCompany();
        env.backend().on(QStringLiteral("GET"), kSession, status, body);
        QVERIFY_THROWS_EXCEPTION(TarvikError, TestEnv::wait(Posmodel::getPosdata()));
        QVERIFY_THROWS_EXCEPTION(TarvikError, TestEnv::wait(Posmodel::getPosdataId()));
    }

    void outletIdIsPercentEncoded()
    {
        TestEnv env;
        // Put into the address as it is, this id would split into outlet "1 " and a second
        // parameter x with the value 2. The last check makes sure that no such parameter arrives.
        env.storeCompany(QStringLiteral("1 &x=2"));
        // With 204 the lookup ends without an error and without a body to parse; only the request
        // matters here.
        env.backend().on(QStringLiteral("GET"), kSession, 204, {});
        TestEnv::wait(Posmodel::getPosdataId());
        const RecordedRequest request = env.backend().requests(QStringLiteral("GET"), kSession).constFirst();
        QCOMPARE(request.queryValue(QStringLiteral("outlet")), QStringLiteral("1 &x=2"));
        QCOMPARE(request.queryValue(QStringLiteral("x")), QString());
    }
};

QTEST_MAIN(TestOutletState)
#include "tst_outletstate.moc"

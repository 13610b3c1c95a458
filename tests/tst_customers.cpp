// Customers, drivers and delivery companies on the backend, and the two
// forms that create customers and drivers.
#include "checkoutfixture.h"

#include "app/myapp.h"
#include "model/customers/customermodel.h"
#include "model/customers/deliverycompanymodel.h"
#include "utils/errors.h"
#include "view/checkout/proceedorder.h"
#include "view/customers/createcustomer.h"
#include "view/customers/createdriver.h"

#include <QTest>

using namespace Checkout;

namespace {

// Stores the two values that every backend request here depends on: company "3" comes back as the
// query value outlet=3, and "tok-9" as the header "Token tok-9". It has to run before the first
// model call of a test.
void loggedIn(TestEnv &env)
{
    env.storeCompany(QStringLiteral("3"));
    env.store(QStringLiteral("token"), QStringLiteral("tok-9"));
}

} // namespace

// Each test makes its own TestEnv, registers the backend's answers with on(), runs a model or form
// task through TestEnv::wait and then checks the result, the toasts and the recorded requests. The
// environment is declared before the app, so it outlives the screens that use it.
class TestCustomers : public QObject
{
    Q_OBJECT

private slots:
    void listsAreReadInTheBackendsOrder()
    {
        TestEnv env;
        loggedIn(env);
        env.backend().on(QStringLiteral("GET"), kCustomers, 200,
                         R"([{"id":1,"name":"A","mobile_no":"1","address":"x","landmark":"y"},
                             {"id":2,"name":"B","mobile_no":"2","address":"","landmark":""}])");
        env.backend().on(QStringLiteral("GET"), kDrivers, 200,
                         R"([{"id":5,"name":"D","mobile_no":"9","delivery_company":4}])");
        env.backend().on(QStringLiteral("GET"), kCompanies, 200, R"([{"id":4,"name":"Fast"}])");

        const auto customers = TestEnv::wait(CustomerModel::getCustomer());
        QCOMPARE(customers, (QList<Customer>{{"1", "A", "x", "y"}, {"2", "B", "", ""}}));
        // The expected driver is made of the mobile number and the name; the id 5 and the company
        // 4 from the answer are not part of it.
        QCOMPARE(TestEnv::wait(DeliveryCompanyModel::getDeriver()), (QList<Driver>{{"9", "D"}}));
        QCOMPARE(TestEnv::wait(DeliveryCompanyModel::getDeliveryCompany()), (QList<DeliveryCompany>{{4, "Fast"}}));

        for (const RecordedRequest &request : env.backend().requests()) {
            QCOMPARE(request.queryValue(QStringLiteral("outlet")), QStringLiteral("3"));
            QCOMPARE(request.header(QStringLiteral("Authorization")), QStringLiteral("Token tok-9"));
        }
        // The loop above would pass on an empty list, so the count makes sure that all three reads
        // really sent a request.
        QCOMPARE(env.backend().requests().size(), 3);
    }

    void listAnswers_data()
    {
        // clang-format off
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        // A 204 has no body and must read as an empty list, not as broken JSON.
        QTest::newRow("204: empty list") << 204 << QByteArray() << false;
        QTest::newRow("401: failure") << 401 << QByteArray("{}") << true;
        // Kinds are checked strictly: the text "1" is not taken for the number 1, nor null for an
        // empty text in the next row.
        QTest::newRow("id as text") << 200 << QByteArray(R"([{"id":"1","name":"A","mobile_no":"1","address":"","landmark":""}])") << true;
        QTest::newRow("landmark null") << 200 << QByteArray(R"([{"id":1,"name":"A","mobile_no":"1","address":"","landmark":null}])") << true;
        // The list has to be the outermost value; an object that wraps it fails even though the
        // list inside is empty.
        QTest::newRow("not a list") << 200 << QByteArray(R"({"results":[]})") << true;
        // clang-format on
    }
    void listAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        TestEnv env;
        loggedIn(env);
        env.backend().on(QStringLiteral("GET"), kCustomers, status, body);
        // A refused status and an unreadable body both arrive as a TarvikError, so one check
        // covers the failing rows.
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(TarvikError, TestEnv::wait(CustomerModel::getCustomer()));
        } else {
            QVERIFY(TestEnv::wait(CustomerModel::getCustomer()).isEmpty());
        }
        // A failed read is left to the caller: the model throws and shows no toast of its own.
        QVERIFY(env.toasts().isEmpty());
    }

    void driverListChecksItsKinds()
    {
        TestEnv env;
        loggedIn(env);
        env.backend().on(QStringLiteral("GET"), kDrivers, 200,
                         R"([{"id":5,"name":"D","mobile_no":"9","delivery_company":"4"}])");
        // The company is the text "4" here instead of the number 4. Reading the list fails for it,
        // although the company is not among the values compared in listsAreReadInTheBackendsOrder.
        QVERIFY_THROWS_EXCEPTION(JsonError, TestEnv::wait(DeliveryCompanyModel::getDeriver()));
    }

    // Creation: the mobile number check, the form fields in order, and the
    // answer per status.
    void creation_data()
    {
        QTest::addColumn<bool>("driver");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("customer 201") << false << "0501" << 201 << true << "Customer data added";
        // 201 alone counts as added. 200 is a success in HTTP terms, but gives false and the
        // general message, as 202 does for drivers.
        QTest::newRow("customer 200") << false << "0501" << 200 << false << "Something went wrong";
        // The 201 prepared for this row is not used, because an empty number is refused before a
        // request is sent.
        QTest::newRow("customer without number") << false << "" << 201 << false << "Enter Valid Mobile No.";
        QTest::newRow("driver 201") << true << "0900" << 201 << true << "Driver data added";
        QTest::newRow("driver 202") << true << "0900" << 202 << false << "Something went wrong";
        QTest::newRow("driver without number") << true << "" << 201 << false << "Enter Valid Mobile No.";
    }
    void creation()
    {
        QFETCH(bool, driver);
        QFETCH(QString, mobile);
        QFETCH(int, status);
        QFETCH(bool, answer);
        QFETCH(QString, toast);
        TestEnv env;
        loggedIn(env);
        const QString path = driver ? kDrivers : kCustomers;
        env.backend().on(QStringLiteral("POST"), path, status, "{}");

        // The number is the third argument of addCustomer and the second of addDriver. The texts
        // left empty for the customer must still appear in the form.
        const bool added = driver ? TestEnv::wait(DeliveryCompanyModel::addDriver(4, mobile, QStringLiteral("Dan")))
                                  : TestEnv::wait(CustomerModel::addCustomer(QString(), QString(), mobile, QString()));
        QCOMPARE(added, answer);
        QCOMPARE(env.toasts(), QStringList{toast});
        const auto posts = env.backend().requests(QStringLiteral("POST"), path);
        // Without a number there must be no traffic at all, so the whole request list is checked
        // and not just the POSTs to this path.
        if (mobile.isEmpty()) {
            QCOMPARE(env.backend().requests().size(), 0);
            return;
        }
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].queryValue(QStringLiteral("outlet")), QStringLiteral("3"));
        QCOMPARE(posts[0].header(QStringLiteral("Authorization")), QStringLiteral("Token tok-9"));
        if (driver) {
            // The pairs are compared as a list, so the order of the fields counts too. The company
            // id 4 goes out as text.
            QCOMPARE(
                posts[0].form,
                (QList<QPair<QString, QString>>{{"mobile_no", mobile}, {"name", "Dan"}, {"delivery_company", "4"}}));
        } else {
            // Empty texts are sent as empty fields and not left out.
            QCOMPARE(posts[0].form,
                     (QList<QPair<QString, QString>>{
                         {"mobile_no", mobile}, {"name", ""}, {"address", ""}, {"landmark", ""}}));
        }
    }

    void addCustomerArgumentOrder()
    {
        TestEnv env;
        loggedIn(env);
        env.backend().on(QStringLiteral("POST"), kCustomers, 201, "{}");
        // All four parameters are strings, so swapped arguments would still compile. Four
        // different values reveal a swap that creation() cannot see, since it leaves three of them
        // empty. The call takes address, landmark, number and name; the form sends number, name,
        // address and landmark.
        QVERIFY(TestEnv::wait(CustomerModel::addCustomer(QStringLiteral("Addr"), QStringLiteral("Land"),
                                                         QStringLiteral("0501"), QStringLiteral("Name"))));
        QCOMPARE(env.backend().requests(QStringLiteral("POST"), kCustomers).value(0).form,
                 (QList<QPair<QString, QString>>{
                     {"mobile_no", "0501"}, {"name", "Name"}, {"address", "Addr"}, {"landmark", "Land"}}));
    }

    void creationFailureIsThrown()
    {
        TestEnv env;
        loggedIn(env);
        env.backend().on(QStringLiteral("POST"), kCustomers, 400, R"({"mobile_no":["exists"]})");
        try {
            TestEnv::wait(CustomerModel::addCustomer({}, {}, QStringLiteral("1"), {}));
            // A 400 must not end as a plain false the way a 200 does: it is thrown as HttpError
            // with its status, and no toast is shown.
            QFAIL("no error");
        } catch (const HttpError &e) {
            QCOMPARE(e.status(), 400);
        }
        QVERIFY(env.toasts().isEmpty());
    }

    // The customer form: "Add" replaces it by a fresh payment screen on yes
    // and keeps it on no.
    void createCustomerForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("added") << 201 << true;
        QTest::newRow("refused") << 200 << false;
    }
    void createCustomerForm()
    {
        QFETCH(int, status);
        QFETCH(bool, replaced);
        TestEnv env;
        loggedIn(env);
        env.backend().on(QStringLiteral("POST"), kCustomers, status, "{}");
        MyApp app;
        // This screen lies beneath the form, so that a fresh ProceedOrder can be told from one
        // that was merely uncovered.
        auto *payment = new ProceedOrder(app);
        app.stack().push(payment);
        auto *form = new CreateCustomer(app, QStringLiteral("0501"), QString(), QString(), QString());
        app.stack().push(form);
        // The values are set after construction, as typing would do. The form must send these and
        // not the empty ones it was built with, while 0501 still comes from the constructor.
        form->setProperty("name", QStringLiteral("Mona"));
        form->setProperty("landmark", QStringLiteral("Mall"));

        TestEnv::wait(form->runAdd());

        QCOMPARE(env.backend().requests(QStringLiteral("POST"), kCustomers).value(0).form,
                 (QList<QPair<QString, QString>>{
                     {"mobile_no", "0501"}, {"name", "Mona"}, {"address", ""}, {"landmark", "Mall"}}));
        // The depth is 2 either way: on success the form gives its place to the new screen, so
        // nothing is added on top of it.
        QCOMPARE(app.stack().depth(), 2);
        QCOMPARE(app.stack().screens().first(), payment); // the earlier payment screen stays beneath
        if (replaced) {
            QVERIFY(app.stack().topAs<ProceedOrder>());
            // The type check alone would also accept the earlier payment screen, hence the
            // comparison of pointers.
            QVERIFY(app.stack().top() != payment);
        } else {
            QCOMPARE(app.stack().top(), form);
            // After a refusal the form must be free again, so that the user can correct it and try
            // once more.
            QVERIFY(!form->busy());
        }
    }

    // The driver form's company selector and the company id it sends.
    void createDriverForm_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("companies");
        // The id to choose, where 0 means that the test makes no choice and leaves the form as
        // loaded.
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("sent");
        QTest::newRow("first company counts as chosen")
            << QByteArray(R"([{"id":4,"name":"Fast"},{"id":6,"name":"Slow"}])") << 0 << "ready" << "4";
        QTest::newRow("second company chosen")
            << QByteArray(R"([{"id":4,"name":"Fast"},{"id":6,"name":"Slow"}])") << 6 << "ready" << "6";
        // With no company to choose from the driver can still be added; the form then sends 0.
        QTest::newRow("no company") << QByteArray("[]") << 0 << "empty" << "0";
        // clang-format on
    }
    void createDriverForm()
    {
        QFETCH(QByteArray, companies);
        QFETCH(int, choose);
        QFETCH(QString, state);
        QFETCH(QString, sent);
        TestEnv env;
        loggedIn(env);
        env.backend().on(QStringLiteral("GET"), kCompanies, 200, companies);
        env.backend().on(QStringLiteral("POST"), kDrivers, 201, "{}");
        MyApp app;
        auto *form = new CreateDriver(app, QStringLiteral("0900"), QStringLiteral("Dan"));
        app.stack().push(form);
        // Until loadCompanies has finished the form says "wait", which keeps "not loaded yet"
        // apart from "empty".
        QCOMPARE(form->companiesState(), QStringLiteral("wait"));
        TestEnv::wait(form->loadCompanies());
        QCOMPARE(form->companiesState(), state);
        if (choose)
            form->chooseCompany(choose);
        form->setProperty("name", QStringLiteral("Dan 2")); // typed text survives a choice
        // Choosing the current company again changes no id but runs the same path as a real
        // choice, which must leave "Dan 2" alone.
        form->chooseCompany(form->companyId());
        TestEnv::wait(form->runAdd());
        QCOMPARE(
            env.backend().requests(QStringLiteral("POST"), kDrivers).value(0).form,
            (QList<QPair<QString, QString>>{{"mobile_no", "0900"}, {"name", "Dan 2"}, {"delivery_company", sent}}));
        QVERIFY(app.stack().topAs<ProceedOrder>());
    }

    void driverFormKeepsWaitingWhenCompaniesFail()
    {
        TestEnv env;
        loggedIn(env);
        env.backend().on(QStringLiteral("GET"), kCompanies, 500, "{}");
        MyApp app;
        auto *form = new CreateDriver(app, QString(), QString());
        app.stack().push(form);
        // The error reaches the caller and the state does not become "empty", so a failed load is
        // not mistaken for a backend without companies.
        QVERIFY_THROWS_EXCEPTION(HttpError, TestEnv::wait(form->loadCompanies()));
        QCOMPARE(form->companiesState(), QStringLiteral("wait"));
    }
};

QTEST_MAIN(TestCustomers)
#include "tst_customers.moc"

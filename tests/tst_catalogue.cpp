// Products and groups: the download into records, the refresh of tbl_product
// and tbl_group (replaced whole, or not at all), and the reads.
#include "accessfixture.h"
#include "testenv.h"

#include "database/databasehelper.h"
#include "model/catalogue/cataloguedecode.h"
#include "model/catalogue/groupsmodel.h"
#include "model/catalogue/productsmodel.h"
#include "utils/errors.h"

#include <QRegularExpression>
#include <QTest>

using namespace Access;

class TestCatalogue : public QObject
{
    Q_OBJECT

    static QList<QStringList> productRows(TestEnv &env)
    {
        // typeof() shows how SQLite really holds the price, which the value as text would not
        // reveal. The fixed order lets tests address rows by index and compare whole snapshots
        // taken before and after a refresh.
        return env.sql(QStringLiteral("SELECT product_id, product_code, product_name, typeof(product_price), "
                                      "product_price, product_category, product_image, product_vat, product_isactive "
                                      "FROM tbl_product ORDER BY product_pk"));
    }

private slots:
    void downloadMapsEveryField()
    {
        TestEnv env;
        env.storeCompany(QStringLiteral("7"));
        env.store(QStringLiteral("token"), QStringLiteral("tok-1"));
        Json list = Json::array();
        // Three products cover the shapes an answer may take: a complete one, one with the text
        // "combo" as category and a null image, and one with null code and category and no image
        // field at all.
        list.push_back(product(1, "12.50", "5"));
        list.push_back({{"id", 2},
                        {"item_code", "C2"},
                        {"name", "Combo"},
                        {"sales_price", "20"},
                        {"image", nullptr},
                        {"vat_percentage", "5.5"},
                        {"category", "combo"}});
        list.push_back({{"id", 3},
                        {"item_code", nullptr},
                        {"name", "Loose"},
                        {"sales_price", "1"},
                        {"vat_percentage", "0"},
                        {"category", nullptr}});
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, list);

        const QList<Products> products = TestEnv::wait(ProductsModel::productsOfflineData(QStringLiteral("7")));
        QCOMPARE(products.size(), 3);
        QCOMPARE(products[0].id, 1);
        QCOMPARE(products[0].code, QStringLiteral("P1"));
        // The downloaded record keeps the price exactly as sent, trailing zero included; it
        // becomes a number only when it is stored.
        QCOMPARE(products[0].price, QStringLiteral("12.50"));
        QCOMPARE(products[0].category, QStringLiteral("5"));
        QCOMPARE(products[0].vat, 5.0);
        QCOMPARE(products[1].category, QStringLiteral("combo"));
        // An image sent as null and one left out, as in the third product, both end up as the same
        // placeholder path.
        QCOMPARE(products[1].image, QStringLiteral("/dummy.png"));
        // A null category becomes the text "0", while a null code stays without a value.
        QCOMPARE(products[2].category, QStringLiteral("0"));
        QCOMPARE(products[2].code, std::nullopt);
        QCOMPARE(products[2].image, QStringLiteral("/dummy.png"));

        // The request carries the stored token in its header, and the outlet is the argument given
        // to the download.
        const RecordedRequest request = env.backend().requests(QStringLiteral("GET"), kProducts).constFirst();
        QCOMPARE(request.header(QStringLiteral("Authorization")), QStringLiteral("Token tok-1"));
        QCOMPARE(request.queryValue(QStringLiteral("outlet")), QStringLiteral("7"));
    }

    void refreshStoresRowsAndReadsBack()
    {
        TestEnv env;
        env.storeCompany();
        Json list = Json::array();
        list.push_back(product(1, "12.50", "5"));
        list.push_back({{"id", 2},
                        {"item_code", "C2"},
                        {"name", "Combo"},
                        {"sales_price", "12"},
                        {"vat_percentage", "5"},
                        {"category", "combo"}});
        list.push_back({{"id", 3},
                        {"item_code", "L3"},
                        {"name", "Loose"},
                        {"sales_price", "3"},
                        {"vat_percentage", "0"},
                        {"category", nullptr},
                        {"image", nullptr}});
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, list);
        env.backend().onJson(QStringLiteral("GET"), kGroups, 200, groups());

        // Products and groups are refreshed by two separate calls here; goToOfflineCatalogue,
        // tested further down, replaces the two together.
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));

        const QList<QStringList> rows = productRows(env);
        QCOMPARE(rows.size(), 3);
        // The price text "12.50" is stored as a real and so reads 12.5; the VAT, sent as "5", is
        // stored as 5.0.
        QCOMPARE(rows[0], (QStringList{"1", "P1", "Product 1", "real", "12.5", "5", "/media/p1.png", "5.0", "0"}));
        QCOMPARE(rows[1][5], QStringLiteral("combo"));
        QCOMPARE(rows[1][6], QStringLiteral("/dummy.png"));
        QCOMPARE(rows[2][5], QStringLiteral("0"));

        const QList<Products> stored = TestEnv::wait(ProductsModel::getProducts());
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].price, QStringLiteral("12.5"));
        // A whole price comes back with a decimal: "12" was sent, stored as the real 12, and is
        // read as "12.0". Code that compares price texts has to allow for this change.
        QCOMPARE(stored[1].price, QStringLiteral("12.0"));
        QCOMPARE(stored[0].vat, 5.0);

        const QList<Groups> storedGroups = TestEnv::wait(GroupsModel::getGroups());
        // The groups come back in the order of the answer with numeric ids, while a product holds
        // its group as text, hence the conversion in the last check.
        QCOMPARE(storedGroups, (QList<Groups>{{5, QStringLiteral("Drinks")}, {6, QStringLiteral("Food")}}));
        // A product belongs to the group whose id, as text, is its category.
        QCOMPARE(QString::number(*storedGroups[0].id), stored[0].category);
    }

    void refreshTwiceKeepsOneCopy()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(4));
        env.backend().onJson(QStringLiteral("GET"), kGroups, 200, groups());
        // The second pass meets tables that are already filled: adding instead of replacing would
        // leave 8 products and 4 groups.
        for (int i = 0; i < 2; ++i) {
            TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
            TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));
        }
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_product"))), 4);
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_group"))), 2);
        const QList<Products> stored = TestEnv::wait(ProductsModel::getProducts());
        // The first and last ids show that the products are read back in the order of the answer.
        QCOMPARE(stored.constFirst().id, 1);
        QCOMPARE(stored.constLast().id, 4);
    }

    // A bad answer fails the refresh with a clear error, and the catalogue
    // stored before stays whole.
    void badAnswerKeepsPreviousCatalogue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("diagnostic");

        auto withBad = [](const Json &bad) {
            Json list = products(2);
            list.push_back(bad);
            return QByteArray::fromStdString(list.dump());
        };
        Json stringId = product(9);
        stringId["id"] = "9";
        Json noVat = product(9);
        noVat.erase("vat_percentage");
        Json badVat = product(9, "1.0", "five");
        Json badPrice = product(9, "12,50");
        Json badCategory = product(9);
        badCategory["category"] = "drinks";

        // The good list, then 'rest' as written, which may break the JSON: a
        // body that is not well-formed is refused as such wherever the fault
        // is, even after a product of the wrong shape.
        auto thenRaw = [](const QByteArray &rest) {
            QByteArray body = QByteArray::fromStdString(products(2).dump());
            body.chop(1);
            return body + "," + rest;
        };

        QTest::newRow("string id") << 200 << withBad(stringId) << "product 2: field \"id\"";
        QTest::newRow("missing vat") << 200 << withBad(noVat) << "vat_percentage";
        QTest::newRow("unparsable vat") << 200 << withBad(badVat) << "Invalid double";
        QTest::newRow("unparsable price") << 200 << withBad(badPrice) << "Invalid double";
        QTest::newRow("unknown category text") << 200 << withBad(badCategory) << "category";
        QTest::newRow("element not an object") << 200 << withBad(Json(5)) << "product 2";
        QTest::newRow("object, not a list") << 200 << QByteArray(R"({"detail":"x"})") << "expected a list";
        QTest::newRow("html page with 200") << 200 << QByteArray("<html><body>Error</body></html>") << "not JSON";
        QTest::newRow("empty body") << 200 << QByteArray() << "empty";
        QTest::newRow("broken in a field not read")
            << 200 << thenRaw(R"({"id":9,"sales_price":"1","vat_percentage":"5","tags":[1 2]}])") << "not JSON";
        QTest::newRow("wrong kind, then broken")
            << 200 << thenRaw(R"({"id":"9"},{"id":10 "sales_price":"1"}])") << "not JSON";
        QTest::newRow("unparsable price, then broken")
            << 200 << thenRaw(R"({"id":9,"sales_price":"12,50","vat_percentage":"5"},{"id":1 2}])") << "not JSON";
        QTest::newRow("content after the list")
            << 200 << thenRaw(R"({"id":9,"sales_price":"1","vat_percentage":"5"}] [])") << "not JSON";
        QTest::newRow("server error") << 500 << QByteArray(R"({"detail":"boom"})") << "HTTP 500";
        QTest::newRow("unauthorised") << 401 << QByteArray(R"({"detail":"no"})") << "HTTP 401";
    }
    void badAnswerKeepsPreviousCatalogue()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, diagnostic);
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(3));
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        const QList<QStringList> before = productRows(env);
        QCOMPARE(before.size(), 3);

        env.backend().on(QStringLiteral("GET"), kProducts, status, body);
        try {
            TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
            QFAIL("the refresh did not fail");
        } catch (const TarvikError &e) {
            QVERIFY2(e.message().contains(diagnostic), qPrintable(e.message()));
        }
        QCOMPARE(productRows(env), before);
    }

    // A price that is not a finite number is left out with the product's
    // id named; the rest of the list is the new catalogue.
    void nonFinitePriceLeavesTheProductOut_data()
    {
        // These texts do parse as a double, or overflow one, which separates them from "12,50": an
        // unparsable price fails the whole refresh, a non-finite one costs only its own product.
        QTest::addColumn<QString>("price");
        QTest::newRow("NaN") << "NaN";
        QTest::newRow("nan") << "nan";
        QTest::newRow("Infinity") << "Infinity";
        QTest::newRow("-Infinity") << "-Infinity";
        QTest::newRow("inf") << "inf";
        // The largest double is about 1.8e308, so 1e999 turns into infinity.
        QTest::newRow("beyond a double") << "1e999";
    }
    void nonFinitePriceLeavesTheProductOut()
    {
        QFETCH(QString, price);
        TestEnv env;
        env.storeCompany();
        Json list = products(3);
        // Position 1 holds the product with id 2. The warning names that id, unlike the errors of
        // a failed refresh, which give the position in the list.
        list[1]["sales_price"] = price.toStdString();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, list);
        // The expected warning must be announced before the refresh that prints it; QtTest also
        // fails the test if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^product 2 left out of the catalogue")));
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        const QList<QStringList> rows = productRows(env);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value(0), QStringLiteral("1"));
        // Product 3 follows directly after product 1: leaving one product out does not stop the
        // reading of those behind it.
        QCOMPARE(rows[1].value(0), QStringLiteral("3"));
        QCOMPARE(rows[1].value(4), QStringLiteral("12.5"));
    }

    // A body is read where it lies when its buffer has room to spare after
    // its end (as the HTTP client keeps answers), and from a copy otherwise.
    void bodyReadInPlaceOrCopied()
    {
        const std::string text = products(3).dump();
        QByteArray exact(text.data(), qsizetype(text.size()));
        exact.squeeze();
        QByteArray roomy = exact;
        roomy.reserve(roomy.size() + 64);
        QVERIFY(exact.data_ptr().freeSpaceAtEnd() < 64);
        QVERIFY(roomy.data_ptr().freeSpaceAtEnd() >= 64);
        const QList<Products> fromCopy = Catalogue::decodeProducts(exact);
        QCOMPARE(fromCopy.size(), 3);
        QCOMPARE(Catalogue::decodeProducts(roomy), fromCopy);
    }

    // Fields the client does not read, of any shape, are passed over.
    void unreadFieldsArePassedOver()
    {
        TestEnv env;
        env.storeCompany();
        Json element = product(1);
        element["is_active"] = true;
        element["tags"] = Json::array({Json::array({1, 2}), {{"id", "x"}}});
        // The category is an object here, and only its own id counts: the nested name and the
        // extra list must be skipped without losing the place in the answer. The result is the
        // text "5".
        element["category"] = {{"name", {{"en", "Drinks"}}}, {"extra", Json::array({5})}, {"id", 5}};
        // The inner keys have the same names as fields that are read, but they lie one level
        // deeper and must not overwrite the product's own id and category.
        element["nested"] = {{"id", "not the product id"}, {"category", "neither"}};
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, Json::array({element}));
        const QList<Products> products = TestEnv::wait(ProductsModel::productsOfflineData(QStringLiteral("1")));
        QCOMPARE(products.size(), 1);
        QCOMPARE(products[0].id, 1);
        QCOMPARE(products[0].category, QStringLiteral("5"));
        QCOMPARE(products[0].name, QStringLiteral("Product 1"));
    }

    void fieldsOfTheWrongKind_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("element");
        // A fragment that the message must contain. Some rows fix the expected and the found kind,
        // others only the name of the field.
        QTest::addColumn<QString>("diagnostic");
        QTest::newRow("id is a list") << QByteArray(R"({"id":[1],"sales_price":"1","vat_percentage":"5"})")
                                      << "field \"id\": expected an integer, got array";
        QTest::newRow("id is a decimal") << QByteArray(R"({"id":1.5,"sales_price":"1","vat_percentage":"5"})")
                                         << "field \"id\": expected an integer, got number";
        // 18446744073709551615 is 2^64 - 1: it fits an unsigned 64-bit integer but not a signed
        // one, where it would wrap to -1. It has to be refused instead.
        QTest::newRow("id beyond 64 bits") << QByteArray(R"({"id":18446744073709551615,"sales_price":"1","vat_percentage":"5"})")
                                           << "field \"id\"";
        // A field that is absent is reported in the same way as one that is null.
        QTest::newRow("missing id") << QByteArray(R"({"sales_price":"1","vat_percentage":"5"})")
                                    << "field \"id\": expected an integer, got null";
        QTest::newRow("name is an object") << QByteArray(R"({"id":1,"name":{},"sales_price":"1","vat_percentage":"5"})")
                                           << "field \"name\": expected text, got object";
        // Prices must arrive as text; even a plain JSON number is refused.
        QTest::newRow("price is a number") << QByteArray(R"({"id":1,"sales_price":1.5,"vat_percentage":"5"})")
                                           << "field \"sales_price\": expected text, got number";
        QTest::newRow("vat is null") << QByteArray(R"({"id":1,"sales_price":"1","vat_percentage":null})")
                                     << "vat_percentage";
        QTest::newRow("group id is an object") << QByteArray(R"({"id":1,"sales_price":"1","vat_percentage":"5","category":{"id":{}}})")
                                               << "category";
        QTest::newRow("category is a list") << QByteArray(R"({"id":1,"sales_price":"1","vat_percentage":"5","category":[5]})")
                                            << "category";
        // clang-format on
    }
    void fieldsOfTheWrongKind()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, diagnostic);
        TestEnv env;
        env.storeCompany();
        // The element is wrapped into a list of one, so every message must begin with position 0.
        // It is sent as raw bytes so that the backend answers with exactly the text of the row.
        env.backend().on(QStringLiteral("GET"), kProducts, 200, "[" + element + "]");
        try {
            TestEnv::wait(ProductsModel::productsOfflineData(QStringLiteral("1")));
            QFAIL("no error");
        } catch (const TarvikError &e) {
            QVERIFY2(e.message().startsWith(u"product 0: ") && e.message().contains(diagnostic),
                     qPrintable(e.message()));
        }
    }

    // Rows reach the database in chunks while the answer decodes; a bad
    // product far into a big answer still leaves the previous catalogue.
    void badProductLateInBigAnswer()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(3));
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));

        // The ids run from 1 to 2600, so the product at position 2550 has the id 2551; the message
        // checked below gives the position. By the time the decoder reaches it, chunks of good
        // rows may already have gone to the database, and none of them may remain.
        Json big = products(2600);
        big[2550]["vat_percentage"] = "n/a";
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, big);
        try {
            TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
            QFAIL("no error");
        } catch (const FormatError &e) {
            QVERIFY2(e.message().startsWith(u"product 2550: Invalid double"), qPrintable(e.message()));
        }
        // Counts what is left after the failure: the three products of the first refresh and
        // nothing of the 2550 good ones before the bad field.
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_product"))), 3);

        // The same answer with only that field repaired must now go through, which shows that the
        // failed refresh left nothing behind that blocks the next one.
        big[2550]["vat_percentage"] = "5";
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, big);
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        const QList<Products> stored = TestEnv::wait(ProductsModel::getProducts());
        QCOMPARE(stored.size(), 2600);
        QCOMPARE(stored.constLast().id, 2600);
    }

    // The decoder runs ahead of the database by a few chunks at most; when
    // the database fails half-way, the refresh ends with that error instead
    // of leaving the decoder waiting, and the previous catalogue stays.
    void databaseFailureInBigAnswerEndsTheRefresh()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(3));
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        // The trigger makes SQLite itself refuse one row. Id 2000 comes early in the 12000
        // products sent below, so the decoder still has many chunks to deliver when the writing
        // side stops; a decoder left waiting for room would hang the refresh.
        env.sql(
            QStringLiteral("CREATE TRIGGER refuse_product BEFORE INSERT ON tbl_product "
                           "WHEN NEW.product_id = 2000 BEGIN SELECT RAISE(ABORT, 'the device refused the row'); END"));

        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(12000));
        try {
            TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
            QFAIL("no error");
        } catch (const DatabaseError &e) {
            // The caller must get the database's own message and not some later error caused by
            // stopping the decoder.
            QVERIFY2(e.message().contains(u"the device refused the row"), qPrintable(e.message()));
        }
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_product"))), 3);

        // The backend still has the 12000 products as its answer, so with the trigger gone the
        // same refresh succeeds. The connection and the decoder must therefore be usable again
        // after the failure.
        env.sql(QStringLiteral("DROP TRIGGER refuse_product"));
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_product"))), 12000);
    }

    void badGroupAnswerKeepsPreviousGroups()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kGroups, 200, groups());
        TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));
        // Only the id is wrong, text where a number is needed, so the failure comes from the field
        // check and not from parsing the answer.
        env.backend().onJson(QStringLiteral("GET"), kGroups, 200, Json::array({{{"id", "x"}, {"name", "Bad"}}}));
        QVERIFY_THROWS_EXCEPTION(JsonError, TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1"))));
        QCOMPARE(TestEnv::wait(GroupsModel::getGroups()).size(), 2);
    }

    // The refresh of start-up and "Update Products" replaces the products and
    // the groups together: when either list cannot be stored, both stay.
    void catalogueRefreshReplacesBothOrNeither_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("productBody");
        QTest::addColumn<QByteArray>("groupBody");
        QTest::addColumn<bool>("replaced");
        // The new lists have 5 products and 3 groups against the 3 and 2 stored before, so the row
        // counts alone tell which catalogue is in place.
        const QByteArray newProducts = QByteArray::fromStdString(products(5).dump());
        const QByteArray newGroups = "[{\"id\":7,\"name\":\"Hot\"},{\"id\":8,\"name\":\"Cold\"},{\"id\":9,\"name\":\"Sweet\"}]";
        QTest::newRow("both lists good") << newProducts << newGroups << true;
        QTest::newRow("bad group list") << newProducts << QByteArray("[{\"id\":\"x\",\"name\":\"Bad\"}]") << false;
        // The groups in this row are good, so they would be stored if the two tables were replaced
        // independently.
        QTest::newRow("bad product list") << QByteArray("[{\"id\":1,\"sales_price\":\"x\"}]") << newGroups << false;
        // clang-format on
    }
    void catalogueRefreshReplacesBothOrNeither()
    {
        QFETCH(QByteArray, productBody);
        QFETCH(QByteArray, groupBody);
        QFETCH(bool, replaced);
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(3));
        env.backend().onJson(QStringLiteral("GET"), kGroups, 200, groups());
        // Fills both tables through the same combined call, so the second run has something to
        // replace or to keep.
        TestEnv::wait(ProductsModel::goToOfflineCatalogue(QStringLiteral("1")));

        env.backend().on(QStringLiteral("GET"), kProducts, 200, productBody);
        env.backend().on(QStringLiteral("GET"), kGroups, 200, groupBody);
        try {
            TestEnv::wait(ProductsModel::goToOfflineCatalogue(QStringLiteral("1")));
            // Reached only when the refresh reported no error, so a bad list that passes silently
            // fails here; the handler below catches the opposite case, a good pair that is
            // refused.
            QVERIFY(replaced);
        } catch (const TarvikError &) {
            QVERIFY(!replaced);
        }
        // Both tables are checked whichever list was bad. With the bad group list, 5 products here
        // would mean that the products were replaced without their groups.
        QCOMPARE(TestEnv::wait(ProductsModel::getProducts()).size(), replaced ? 5 : 3);
        QCOMPARE(TestEnv::wait(GroupsModel::getGroups()).size(), replaced ? 3 : 2);
    }

    // A success status other than 200 carries no list: the refresh stores an
    // empty catalogue and does not fail; so does an empty list.
    void emptyAnswersEmptyTheTables_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("204") << 204 << QByteArray();
        // Two valid products are sent, yet the status decides: the body of a 202 is not used and
        // the catalogue becomes empty.
        QTest::newRow("202 with a list") << 202 << QByteArray::fromStdString(products(2).dump());
        QTest::newRow("empty list") << 200 << QByteArray("[]");
    }
    void emptyAnswersEmptyTheTables()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(3));
        env.backend().onJson(QStringLiteral("GET"), kGroups, 200, groups());
        // The tables are filled first; otherwise a refresh that did nothing would look the same as
        // one that emptied them.
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));

        env.backend().on(QStringLiteral("GET"), kProducts, status, body);
        env.backend().on(QStringLiteral("GET"), kGroups, status, body);
        // The download alone already returns an empty list without an error; the refreshes that
        // follow show that this emptiness reaches the tables.
        QCOMPARE(TestEnv::wait(ProductsModel::productsOfflineData(QStringLiteral("1"))).size(), 0);
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));
        QCOMPARE(TestEnv::wait(ProductsModel::getProducts()).size(), 0);
        QCOMPARE(TestEnv::wait(GroupsModel::getGroups()).size(), 0);
    }

    // The selling screen reads the local copy whether or not the device is online.
    void readsWorkOffline()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(2));
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        env.setOnline(false);
        // The refresh above has made requests of its own. The log is cleared after it, so the
        // count of 0 covers the read alone.
        env.backend().clearLog();
        QCOMPARE(TestEnv::wait(ProductsModel::getProducts()).size(), 2);
        QCOMPARE(env.backend().requests().size(), 0);
    }

    // A download that stops (no answer, or an answer that stops halfway)
    // fails after the idle timeout; the tables stored before stay.
    void stalledDownloadKeepsPreviousTables_data()
    {
        QTest::addColumn<QString>("path");
        // Answer means that no reply ever starts; Body means that the reply begins and then stops
        // partway.
        QTest::addColumn<FakeResponse::Stall>("stall");
        QTest::newRow("products never answered") << kProducts << FakeResponse::Stall::Answer;
        QTest::newRow("products stop halfway") << kProducts << FakeResponse::Stall::Body;
        QTest::newRow("groups never answered") << kGroups << FakeResponse::Stall::Answer;
    }
    void stalledDownloadKeepsPreviousTables()
    {
        QFETCH(QString, path);
        QFETCH(FakeResponse::Stall, stall);
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kProducts, 200, products(3));
        env.backend().onJson(QStringLiteral("GET"), kGroups, 200, groups());
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));
        const QList<QStringList> productsBefore = productRows(env);
        // Both tables are recorded in every row, because a stalled download of one list must not
        // touch the other either.
        const QList<QStringList> groupsBefore = env.sql(QStringLiteral("SELECT * FROM tbl_group"));

        // The timeouts are changed only after the tables are filled, so the good refreshes above
        // run with the environment's own values and only the stalled one meets these.
        env.setTimeouts(5000, 300);
        // The body breaks off inside the first object, so what does arrive is not a complete list
        // and must not be stored as one.
        env.backend().on(QStringLiteral("GET"), path, FakeResponse{.status = 200, .body = "[{\"id\":", .stall = stall});
        try {
            if (path == kProducts)
                TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
            else
                TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));
            QFAIL("the refresh did not fail");
        } catch (const HttpError &e) {
            // Status 0 marks a request that ended without a complete answer, even where the reply
            // had begun with 200. A caller can tell it from a refusal by the server, which carries
            // a status such as 500.
            QCOMPARE(e.status(), 0);
        }
        QCOMPARE(productRows(env), productsBefore);
        QCOMPARE(env.sql(QStringLiteral("SELECT * FROM tbl_group")), groupsBefore);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

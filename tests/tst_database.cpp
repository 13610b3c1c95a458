// The database "demodb" and its fixed tables: creation and reopening, the
// cart, product and group operations, the stored value forms, failures that
// reach the caller, call order and the all-or-nothing bulk replacement.
#include "testenv.h"

#include "database/databasehelper.h"
#include "database/dbthread.h"
#include "database/rowbatch.h"
#include "networking/installation.h"
#include "utils/errors.h"

#include <QFile>
#include <QTest>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The same instance serves all tests, while its file lies in the data directory of the current
// TestEnv.
DatabaseHelper &db()
{
    return DatabaseHelper::instance();
}

// Builds a complete cart row from the product id: 5 gives code C5, name "Item 5" and image
// media/5.png. Price and tax are variants, so that tests can write text, numbers or null. The key
// cart_id is left out, as the database assigns it.
Row cartRow(qint64 productId, const QVariant &category, const QVariant &price = u"12.50"_s, int count = 1,
            const QVariant &tax = u"5"_s)
{
    return {{u"cart_productid"_s, productId}, {u"cart_productcode"_s, u"C%1"_s.arg(productId)},
            {u"cart_productcat"_s, category}, {u"cart_productname"_s, u"Item %1"_s.arg(productId)},
            {u"cart_productprice"_s, price},  {u"cart_productimage"_s, u"media/%1.png"_s.arg(productId)},
            {u"cart_productcount"_s, count},  {u"cart_productTax"_s, tax}};
}

// The same for tbl_product: id 8 gives code P8, and product_pk is left to the database. A
// default-made QVariant stores NULL.
Row productRow(const QVariant &id, const QVariant &category = u"3"_s, const QVariant &price = 9.5,
               const QVariant &vat = u"5"_s, const QVariant &image = u"media/p.png"_s)
{
    return {{u"product_id"_s, id},
            {u"product_code"_s, u"P"_s + id.toString()},
            {u"product_name"_s, u"Product"_s},
            {u"product_price"_s, price},
            {u"product_image"_s, image},
            {u"product_category"_s, category},
            {u"product_vat"_s, vat},
            {u"product_isactive"_s, 0}};
}

// Changes its own copy, so the caller's row stays as it was. A column that is not in the row is
// not added.
Row with(Row row, const QString &column, const QVariant &value)
{
    for (auto &entry : row)
        if (entry.first == column)
            entry.second = value;
    return row;
}

// Takes the pair out altogether. The insert then does not name the column, which is a different
// case from naming it with a null value.
Row without(Row row, const QString &column)
{
    row.removeIf([&](const auto &entry) { return entry.first == column; });
    return row;
}

// Waits for the task, stores its result and then logs the name, so the log shows the order of
// completion. The log and the result are passed by pointer and must live until the coroutine has
// ended.
template<typename T>
QCoro::Task<> finishInto(QCoro::Task<T> task, QStringList *log, QString name, std::optional<T> *out)
{
    out->emplace(co_await std::move(task));
    log->append(name);
}

// The counterpart for tasks without a result, where the log entry is the only trace.
QCoro::Task<> finish(QCoro::Task<> task, QStringList *log, QString name)
{
    co_await std::move(task);
    log->append(name);
}

// Runs a call that must fail; hands back the message of its error.
template<typename T>
QString failureOf(QCoro::Task<T> &&task)
{
    try {
        TestEnv::wait(std::move(task));
    } catch (const TarvikError &e) {
        // Errors of other types are not caught, so they fail the calling test instead of passing
        // as an expected failure.
        return e.message();
    }
    // Returned when the call succeeded. Tests that accept whatever message comes compare against
    // this text.
    return u"<no error>"_s;
}

// SQLite keeps the table sqlite_sequence for AUTOINCREMENT keys, so names of that kind are left
// out. Sorting makes the list comparable with a fixed one.
QStringList userTables(const TestEnv &env)
{
    QStringList names;
    for (const QStringList &row :
         env.sql(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_s))
        names << row[0];
    return names;
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init() and cleanup() around every data row as well as every test, so each row
    // starts without a database file and keys begin at 1 again.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    // Whatever the first operation is, it creates the file with exactly the
    // three fixed tables at schema version 1.
    void firstUseCreatesFixedTables_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char *name : {"database", "queryCart", "truncateCart", "deleteCart", "queryAllProduct",
                                 "queryAllGroups", "insertGroup"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void firstUseCreatesFixedTables()
    {
        QFETCH(QString, operation);
        // Setting up the environment must not create the file; that is left to the first
        // operation.
        QVERIFY(!QFile::exists(m_env->dataDir() + u"/demodb"_s));
        if (operation == u"database")
            TestEnv::wait(db().database());
        else if (operation == u"queryCart")
            QCOMPARE(TestEnv::wait(db().queryCart()).size(), 0);
        else if (operation == u"truncateCart")
            TestEnv::wait(db().truncateCart());
        else if (operation == u"deleteCart")
            QCOMPARE(TestEnv::wait(db().deleteCart(1, std::nullopt)), 0);
        else if (operation == u"queryAllProduct")
            QCOMPARE(TestEnv::wait(db().queryAllProduct()).size(), 0);
        else if (operation == u"queryAllGroups")
            QCOMPARE(TestEnv::wait(db().queryAllGroups()).size(), 0);
        else if (operation == u"insertGroup")
            QCOMPARE(TestEnv::wait(db().insertGroup({{u"group_groupid"_s, 4}, {u"group_name"_s, u"Drinks"_s}})), 1);

        QVERIFY(QFile::exists(m_env->dataDir() + u"/demodb"_s));
        // The same three names are expected whatever ran first: insertGroup, for one, has to
        // create the cart and product tables as well.
        QCOMPARE(userTables(*m_env), (QStringList{u"tbl_cart"_s, u"tbl_group"_s, u"tbl_product"_s}));
        QCOMPARE(m_env->sql(u"PRAGMA user_version"_s), (QList<QStringList>{{u"1"_s}}));
    }

    // The columns others rely on: names, declared types, NOT NULL.
    void fixedTableColumns_data()
    {
        // clang-format off
        QTest::addColumn<QString>("table");
        // Each text reads "name type notnull pk", so "cart_id INTEGER 0 1" is the key and
        // "cart_productid INTEGER 1 0" a column that refuses null.
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("tbl_product") << u"tbl_product"_s
                                     << QStringList{u"product_pk INTEGER 0 1"_s,    u"product_id INTEGER 0 0"_s,
                                                    u"product_code TEXT 0 0"_s,     u"product_name TEXT 0 0"_s,
                                                    u"product_price DOUBLE 0 0"_s,  u"product_image TEXT 0 0"_s,
                                                    u"product_category TEXT 0 0"_s, u"product_vat TEXT 0 0"_s,
                                                    u"product_isactive INTEGER 0 0"_s};
        QTest::newRow("tbl_cart") << u"tbl_cart"_s
                                  << QStringList{u"cart_id INTEGER 0 1"_s,           u"cart_productid INTEGER 1 0"_s,
                                                 u"cart_productcode TEXT 0 0"_s,     u"cart_productcat TEXT 0 0"_s,
                                                 u"cart_productname TEXT 1 0"_s,     u"cart_productprice DOUBLE 1 0"_s,
                                                 u"cart_productimage TEXT 1 0"_s,    u"cart_productcount INTEGER 1 0"_s,
                                                 u"cart_productTax TEXT 0 0"_s};
        QTest::newRow("tbl_group") << u"tbl_group"_s
                                   << QStringList{u"group_id INTEGER 0 1"_s, u"group_groupid INTEGER 0 0"_s,
                                                  u"group_name TEXT 0 0"_s};
        // clang-format on
    }
    void fixedTableColumns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        TestEnv::wait(db().database());
        QStringList actual;
        for (const QStringList &row : m_env->sql(u"PRAGMA table_info(%1)"_s.arg(table)))
            actual << u"%1 %2 %3 %4"_s.arg(row[1], row[2], row[3], row[5]);
        QCOMPARE(actual, columns);
        // table_info does not tell whether a key is AUTOINCREMENT, so the stored CREATE statement
        // is searched for the word. Without it SQLite could hand out the keys of deleted rows
        // again, which cartOperations rules out.
        const auto autoincrement = m_env->sql(u"SELECT sql FROM sqlite_master WHERE name = '%1'"_s.arg(table));
        QVERIFY(autoincrement.value(0).value(0).contains(u"autoincrement"_s, Qt::CaseInsensitive));
    }

    // An existing file at version 1 is opened unchanged, rows and keys included.
    void reopenKeepsRows()
    {
        QCOMPARE(TestEnv::wait(db().insertCart(cartRow(5, u"3"_s))), 1);
        QCOMPARE(TestEnv::wait(db().insertProduct(productRow(8))), 1);
        QCOMPARE(TestEnv::wait(db().insertGroup({{u"group_groupid"_s, 3}, {u"group_name"_s, u"Pizza"_s}})), 1);
        const auto cart = TestEnv::wait(db().queryCart());

        // After this the next operation has to open the file again, and must find the tables
        // instead of creating them.
        db().closeForTesting();
        QCOMPARE(TestEnv::wait(db().queryCart()), cart);
        QCOMPARE(TestEnv::wait(db().queryAllProduct()).size(), 1);
        QCOMPARE(TestEnv::wait(db().queryAllGroups()), (QList<Groups>{{3, u"Pizza"_s}}));
        // The key is 2 and not 1, so the key counter survived the reopening together with the row.
        QCOMPARE(TestEnv::wait(db().insertCart(cartRow(6, u"3"_s))), 2);
        QCOMPARE(userTables(*m_env).size(), 3);
        QCOMPARE(m_env->sql(u"PRAGMA user_version"_s), (QList<QStringList>{{u"1"_s}}));
    }

    void cartOperations()
    {
        // Reading or emptying a cart without rows is no error.
        QCOMPARE(TestEnv::wait(db().queryCart()), QList<CartProduct>());
        TestEnv::wait(db().truncateCart());

        // insertCart gives the key of the new row, which counts from 1 in a new table and has
        // nothing to do with the product id.
        QCOMPARE(TestEnv::wait(db().insertCart(cartRow(5, u"3"_s, u"12.50"_s, 2, u"5"_s))), 1);
        QCOMPARE(TestEnv::wait(db().insertCart(cartRow(9, QVariant(), u"4"_s, 1, u"0.5"_s))), 2);
        // What is read differs in form from what was written: price "12.50" comes back as "12.5"
        // and "4" as "4.0", the tax text "5" as the number 5.0, and the null category as nullopt
        // instead of empty text.
        CartProduct first{5, u"C5"_s, u"3"_s, u"Item 5"_s, u"media/5.png"_s, u"12.5"_s, 2, 5.0};
        CartProduct second{9, u"C9"_s, std::nullopt, u"Item 9"_s, u"media/9.png"_s, u"4.0"_s, 1, 0.5};
        QCOMPARE(TestEnv::wait(db().queryCart()), (QList<CartProduct>{first, second}));

        // updateCart and deleteCart give the number of rows they touched, so 1 means that exactly
        // this line was found.
        QCOMPARE(TestEnv::wait(db().updateCart({{u"cart_productcount"_s, 3}}, 5, u"3"_s)), 1);
        first.count = 3;
        QCOMPARE(TestEnv::wait(db().queryCart()), (QList<CartProduct>{first, second}));

        QCOMPARE(TestEnv::wait(db().deleteCart(5, u"3"_s)), 1);
        QCOMPARE(TestEnv::wait(db().queryCart()), (QList<CartProduct>{second}));

        // Emptying removes the rows and not the key counter: keys 1 and 2 are used up, so the
        // insert below gets 3.
        TestEnv::wait(db().truncateCart());
        QCOMPARE(TestEnv::wait(db().queryCart()), QList<CartProduct>());
        // Keys are not reused after emptying.
        QCOMPARE(TestEnv::wait(db().insertCart(cartRow(5, u"3"_s))), 3);
    }

    void productAndGroupOperations()
    {
        QCOMPARE(TestEnv::wait(db().insertProduct(productRow(8, u"combo"_s, 20.0, u"5"_s))), 1);
        QCOMPARE(TestEnv::wait(db().insertProduct(productRow(3, u"2"_s, u"7.25"_s, u"12.5"_s))), 2);
        // The price is read as text and the VAT as a number. Rows come in the order of insertion,
        // so id 8 stands before id 3.
        const Products combo{8, u"P8"_s, u"Product"_s, u"20.0"_s, u"media/p.png"_s, u"combo"_s, 5.0, 0};
        const Products pizza{3, u"P3"_s, u"Product"_s, u"7.25"_s, u"media/p.png"_s, u"2"_s, 12.5, 0};
        QCOMPARE(TestEnv::wait(db().queryAllProduct()), (QList<Products>{combo, pizza}));
        TestEnv::wait(db().truncateProduct());
        QCOMPARE(TestEnv::wait(db().queryAllProduct()), QList<Products>());

        QCOMPARE(TestEnv::wait(db().insertGroup({{u"group_groupid"_s, 4}, {u"group_name"_s, u"Drinks"_s}})), 1);
        // Both group columns may be null and are read as nullopt; no default takes their place,
        // unlike some of the product columns.
        QCOMPARE(TestEnv::wait(db().insertGroup({{u"group_groupid"_s, QVariant()}, {u"group_name"_s, QVariant()}})), 2);
        QCOMPARE(TestEnv::wait(db().queryAllGroups()), (QList<Groups>{{4, u"Drinks"_s}, {std::nullopt, std::nullopt}}));
        TestEnv::wait(db().truncateGroup());
        QCOMPARE(TestEnv::wait(db().queryAllGroups()), QList<Groups>());
    }

    // DOUBLE columns turn decimal text into numbers; prices read back in
    // the shortest text form with a digit after the point.
    void priceTextForms_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("read");
        // The column stores the number 12.5, so the trailing zero of the text is gone when it is
        // read.
        QTest::newRow("text 12.50") << QVariant(u"12.50"_s) << u"12.5"_s;
        QTest::newRow("text 12") << QVariant(u"12"_s) << u"12.0"_s;
        // A whole number gets ".0", whether it was written as an integer or as text.
        QTest::newRow("integer 12") << QVariant(12) << u"12.0"_s;
        QTest::newRow("double 7.25") << QVariant(7.25) << u"7.25"_s;
        QTest::newRow("text 0.1") << QVariant(u"0.1"_s) << u"0.1"_s;
        QTest::newRow("text 0") << QVariant(u"0"_s) << u"0.0"_s;
        QTest::newRow("negative") << QVariant(u"-3.5"_s) << u"-3.5"_s;
        // 0.1 + 0.2 is not exactly 0.3 in binary. The shortest text that gives the same double
        // back needs all 17 digits.
        QTest::newRow("double sum") << QVariant(0.1 + 0.2) << u"0.30000000000000004"_s;
        // A number of this size is given with an exponent and then has no ".0".
        QTest::newRow("large") << QVariant(u"1e21"_s) << u"1e+21"_s;
    }
    void priceTextForms()
    {
        QFETCH(QVariant, written);
        QFETCH(QString, read);
        // Both tables declare the price as DOUBLE, and the same input must give the same text from
        // either.
        TestEnv::wait(db().insertCart(cartRow(1, u"3"_s, written)));
        TestEnv::wait(db().insertProduct(productRow(1, u"3"_s, written)));
        QCOMPARE(TestEnv::wait(db().queryCart()).value(0).price, read);
        QCOMPARE(TestEnv::wait(db().queryAllProduct()).value(0).price, read);
    }

    void productNullDefaults()
    {
        // Only the price is given, so the remaining columns apart from the key are NULL. Id, code
        // and name stay nullopt, while category, image, VAT and the active flag read as "0",
        // "dummy.png", 0.0 and 0.
        TestEnv::wait(db().insertProduct({{u"product_price"_s, 4}}));
        const auto products = TestEnv::wait(db().queryAllProduct());
        QCOMPARE(products.size(), 1);
        QCOMPARE(products[0].id, std::nullopt);
        QCOMPARE(products[0].code, std::nullopt);
        QCOMPARE(products[0].name, std::nullopt);
        QCOMPARE(products[0].category, u"0"_s);
        QCOMPARE(products[0].image, u"dummy.png"_s);
        QCOMPARE(products[0].vat, 0.0);
        QCOMPARE(products[0].price, u"4.0"_s);
        QCOMPARE(products[0].isActive, 0);
    }

    // The VAT text of a cart line must be a number; one bad row fails the
    // whole read, whichever position it has.
    void cartTax_data()
    {
        QTest::addColumn<QVariant>("tax");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << QVariant(u"5"_s) << false << 5.0;
        QTest::newRow("decimal") << QVariant(u"12.5"_s) << false << 12.5;
        // Blanks around the number and a leading plus are accepted.
        QTest::newRow("blanks and sign") << QVariant(u" +5 "_s) << false << 5.0;
        QTest::newRow("exponent") << QVariant(u"5e-1"_s) << false << 0.5;
        // The TEXT column turns 7.5 into the text "7.5", which is parsed back to the same number.
        QTest::newRow("number written into text column") << QVariant(7.5) << false << 7.5;
        // A cart line without tax is an error, whereas productVat expects 0 for a product without
        // VAT.
        QTest::newRow("null") << QVariant() << true << 0.0;
        QTest::newRow("letters") << QVariant(u"abc"_s) << true << 0.0;
        // Empty text is not treated as zero.
        QTest::newRow("empty") << QVariant(u""_s) << true << 0.0;
        // The whole text has to be a number, so "5%" is not read as 5.
        QTest::newRow("number then letters") << QVariant(u"5%"_s) << true << 0.0;
        QTest::newRow("comma decimal") << QVariant(u"5,5"_s) << true << 0.0;
    }
    void cartTax()
    {
        QFETCH(QVariant, tax);
        QFETCH(bool, fails);
        QFETCH(double, value);
        // The tested line stands between two good ones, so the error must surface from the middle
        // of the read, and a good value must leave all three lines in place.
        TestEnv::wait(db().insertCart(cartRow(1, u"3"_s)));
        TestEnv::wait(db().insertCart(cartRow(2, u"3"_s, u"1"_s, 1, tax)));
        TestEnv::wait(db().insertCart(cartRow(3, u"3"_s)));
        if (!fails) {
            const auto lines = TestEnv::wait(db().queryCart());
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines[1].tax, value);
            return;
        }
        try {
            (void)TestEnv::wait(db().queryCart());
            QFAIL("no error");
        } catch (const FormatError &e) {
            QCOMPARE(e.message(), u"Invalid double"_s);
        }
    }

    void productVat_data()
    {
        QTest::addColumn<QVariant>("vat");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<double>("value");
        // A missing VAT counts as 0 for a product. Empty text does not: it fails just as it does
        // in the cart.
        QTest::newRow("null reads 0") << QVariant() << false << 0.0;
        QTest::newRow("decimal") << QVariant(u"12.5"_s) << false << 12.5;
        QTest::newRow("blanks") << QVariant(u" 5 "_s) << false << 5.0;
        QTest::newRow("letters") << QVariant(u"abc"_s) << true << 0.0;
        QTest::newRow("empty") << QVariant(u""_s) << true << 0.0;
        QTest::newRow("percent sign") << QVariant(u"5%"_s) << true << 0.0;
    }
    void productVat()
    {
        QFETCH(QVariant, vat);
        QFETCH(bool, fails);
        QFETCH(double, value);
        // The good row comes first, so a failure on the second must also discard what was already
        // read.
        TestEnv::wait(db().insertProduct(productRow(1)));
        TestEnv::wait(db().insertProduct(productRow(2, u"3"_s, 1.0, vat)));
        if (!fails) {
            const auto products = TestEnv::wait(db().queryAllProduct());
            QCOMPARE(products.size(), 2);
            QCOMPARE(products[1].vat, value);
            return;
        }
        try {
            (void)TestEnv::wait(db().queryAllProduct());
            QFAIL("no error");
        } catch (const FormatError &e) {
            QCOMPARE(e.message(), u"Invalid double"_s);
        }
    }

    // Lines are addressed by product id and category together: a combo and
    // a product sharing id 5 are separate lines; absent categories match each other.
    void linesByIdAndCategory()
    {
        // Two ids make four lines: 5 under "3" and "combo", 6 without a category and under
        // "combo". A lookup by id alone would touch two of them.
        TestEnv::wait(db().insertCart(cartRow(5, u"3"_s, u"10"_s, 1)));
        TestEnv::wait(db().insertCart(cartRow(5, u"combo"_s, u"30"_s, 1)));
        TestEnv::wait(db().insertCart(cartRow(6, QVariant(), u"2"_s, 1)));
        TestEnv::wait(db().insertCart(cartRow(6, u"combo"_s, u"2"_s, 1)));

        QCOMPARE(TestEnv::wait(db().updateCart({{u"cart_productcount"_s, 4}}, 5, u"combo"_s)), 1);
        // nullopt has to find the line whose category is NULL. In SQL "= NULL" matches nothing, so
        // the condition needs a form that holds for two nulls.
        QCOMPARE(TestEnv::wait(db().updateCart({{u"cart_productcount"_s, 7}}, 6, std::nullopt)), 1);
        // The category is compared with its case: "Combo" is not "combo", so no line changes.
        QCOMPARE(TestEnv::wait(db().updateCart({{u"cart_productcount"_s, 9}}, 5, u"Combo"_s)), 0);
        auto lines = TestEnv::wait(db().queryCart());
        QCOMPARE(lines.size(), 4);
        // The lines come in the order of insertion, so the counts 1, 4, 7, 1 show that just the
        // two addressed ones changed.
        QCOMPARE(lines[0].count, 1);
        QCOMPARE(lines[1].count, 4);
        QCOMPARE(lines[2].count, 7);
        QCOMPARE(lines[3].count, 1);

        QCOMPARE(TestEnv::wait(db().deleteCart(5, u"3"_s)), 1);
        QCOMPARE(TestEnv::wait(db().deleteCart(6, std::nullopt)), 1);
        lines = TestEnv::wait(db().queryCart());
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].category, u"combo"_s);
        QCOMPARE(lines[0].productId, 5);
        QCOMPARE(lines[1].category, u"combo"_s);
        QCOMPARE(lines[1].productId, 6);
    }

    void missingLineChangesNothing()
    {
        TestEnv::wait(db().insertCart(cartRow(5, u"3"_s)));
        // A line that does not exist is no error; the call reports 0 rows.
        QCOMPARE(TestEnv::wait(db().deleteCart(99, u"3"_s)), 0);
        // Id 5 is in the cart, but under "3". Leaving the category out does not mean "whatever
        // category", so nothing is deleted.
        QCOMPARE(TestEnv::wait(db().deleteCart(5, std::nullopt)), 0);
        QCOMPARE(TestEnv::wait(db().updateCart({{u"cart_productcount"_s, 2}}, 99, u"3"_s)), 0);
        QCOMPARE(TestEnv::wait(db().queryCart()).size(), 1);
    }

    // Rows that break a NOT NULL constraint fail the insert and store nothing.
    void notNullViolation_data()
    {
        // clang-format off
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("omitted");
        // These are the cart columns with NOT NULL set in fixedTableColumns_data. Each is tried as
        // a null value and as a missing column, which must both fail.
        for (const char *column : {"cart_productid", "cart_productname", "cart_productprice", "cart_productimage",
                                   "cart_productcount"}) {
            QTest::addRow("%s null", column) << QString::fromLatin1(column) << false;
            QTest::addRow("%s omitted", column) << QString::fromLatin1(column) << true;
        }
        // clang-format on
    }
    void notNullViolation()
    {
        QFETCH(QString, column);
        QFETCH(bool, omitted);
        const Row row = omitted ? without(cartRow(1, u"3"_s), column) : with(cartRow(1, u"3"_s), column, QVariant());
        const QString message = failureOf(db().insertCart(row));
        QVERIFY2(message.contains(u"NOT NULL"_s, Qt::CaseInsensitive), qPrintable(message));
        QCOMPARE(m_env->sql(u"SELECT COUNT(*) FROM tbl_cart"_s), (QList<QStringList>{{u"0"_s}}));
    }

    // Column names are never taken as SQL.
    void foreignColumnNamesRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("unknown column") << u"cart_colour"_s;
        // Pasted into the statement, this name would end the column list and drop the cart table.
        // The test would then find two tables instead of three.
        QTest::newRow("statement in a name") << u"cart_productname) VALUES ('x'); DROP TABLE tbl_cart; --"_s;
        // The name inside the quotes exists, but a name must match a column exactly, so the quoted
        // form is refused too.
        QTest::newRow("quoted") << u"\"cart_productname\""_s;
        QTest::newRow("empty") << u""_s;
    }
    void foreignColumnNamesRefused()
    {
        QFETCH(QString, column);
        // The row stored first has to be the only one left at the end, unharmed by the refused
        // insert and update.
        TestEnv::wait(db().insertCart(cartRow(1, u"3"_s)));
        // The row is complete before the extra pair is added, so that pair is the only reason to
        // refuse it.
        Row row = cartRow(2, u"3"_s);
        row.append({column, u"x"_s});
        QVERIFY(failureOf(db().insertCart(row)) != u"<no error>"_s);
        QVERIFY(failureOf(db().updateCart(row, 1, u"3"_s)) != u"<no error>"_s);
        QCOMPARE(TestEnv::wait(db().queryCart()).size(), 1);
        QCOMPARE(userTables(*m_env).size(), 3);
    }

    // A damaged file gives a clear error, the process lives on, and the next
    // operation tries to open again.
    void corruptDatabase()
    {
        QFile file(m_env->dataDir() + u"/demodb"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes follow a formula, so each run sees the same file: 0 for i = 0, then 7919 % 251
        // = 138. A SQLite file starts with the text "SQLite format 3", which these bytes do not.
        QByteArray garbage;
        for (int i = 0; i < 8192; ++i)
            garbage.append(char((i * 7919) % 251));
        file.write(garbage);
        file.close();

        // The message must name the file as well as the cause, since SQLite's own text does not
        // say which file is meant.
        const QString first = failureOf(db().queryCart());
        QVERIFY2(first.contains(u"demodb"_s), qPrintable(first));
        QVERIFY2(first.contains(u"not a database"_s), qPrintable(first));
        QVERIFY(failureOf(db().insertCart(cartRow(1, u"3"_s))).contains(u"demodb"_s));
        // createTable reports the same failure by giving false, where the other operations throw.
        QVERIFY(!TestEnv::wait(db().createTable(u"tbl_outlet"_s, {})));

        // Taking the damaged file away is enough. The failed opening must leave no half-open
        // connection behind, or this insert could not create a new database.
        QVERIFY(QFile::remove(file.fileName()));
        QCOMPARE(TestEnv::wait(db().insertCart(cartRow(1, u"3"_s))), 1);
        QCOMPARE(TestEnv::wait(db().queryCart()).size(), 1);
    }

    // A data directory that cannot be created gives a clear error; once it
    // can, the next operation works.
    void uncreatableDataDirectory()
    {
        // A plain file stands where a directory is needed, so "plainfile/data" cannot be created
        // by whatever user runs the test. Taking away write permission would not stop the
        // superuser.
        QFile blocker(m_env->dataDir() + u"/plainfile"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Installation::current() applies to the whole process, so the old value is kept and put
        // back before the last insert.
        const Installation original = Installation::current();
        Installation broken = original;
        broken.dataDir = blocker.fileName() + u"/data"_s;
        Installation::setCurrent(broken);

        const QString message = failureOf(db().queryCart());
        QVERIFY2(message.contains(u"cannot create the data directory"_s), qPrintable(message));
        QVERIFY2(message.contains(broken.dataDir), qPrintable(message));

        // The same helper must recover without a restart, so the earlier failure may not be
        // remembered.
        Installation::setCurrent(original);
        QCOMPARE(TestEnv::wait(db().insertCart(cartRow(1, u"3"_s))), 1);
    }

    // Operations issued back to back run and complete in call order.
    void callOrder()
    {
        QStringList log;
        std::optional<qint64> i1, i2;
        std::optional<QList<CartProduct>> q1, q2, q3;
        std::optional<int> d1, u1;
        // Declared after the log and the results, so it is destroyed before them; the coroutines
        // in it hold pointers to both.
        std::vector<QCoro::Task<>> tasks;
        // All eight operations are issued before the first one is awaited. The order therefore has
        // to come from the helper and not from the waiting.
        tasks.push_back(finishInto(db().insertCart(cartRow(1, u"3"_s)), &log, u"insert 1"_s, &i1));
        tasks.push_back(finishInto(db().insertCart(cartRow(2, u"3"_s)), &log, u"insert 2"_s, &i2));
        tasks.push_back(finishInto(db().queryCart(), &log, u"query 1"_s, &q1));
        tasks.push_back(
            finishInto(db().updateCart({{u"cart_productcount"_s, 5}}, 2, u"3"_s), &log, u"update 2"_s, &u1));
        tasks.push_back(finishInto(db().deleteCart(1, u"3"_s), &log, u"delete 1"_s, &d1));
        tasks.push_back(finishInto(db().queryCart(), &log, u"query 2"_s, &q2));
        tasks.push_back(finish(db().truncateCart(), &log, u"truncate"_s));
        tasks.push_back(finishInto(db().queryCart(), &log, u"query 3"_s, &q3));
        for (auto &task : tasks)
            TestEnv::wait(std::move(task));

        QCOMPARE(log,
                 (QStringList{u"insert 1"_s, u"insert 2"_s, u"query 1"_s, u"update 2"_s, u"delete 1"_s, u"query 2"_s,
                              u"truncate"_s, u"query 3"_s}));
        QCOMPARE(*i1, 1);
        QCOMPARE(*i2, 2);
        // Each query sees what was issued before it and nothing later: two lines after the
        // inserts, one with count 5 after the update and delete, none after the truncate.
        QCOMPARE(q1->size(), 2);
        QCOMPARE(*u1, 1);
        QCOMPARE(*d1, 1);
        QCOMPARE(q2->size(), 1);
        QCOMPARE(q2->at(0).count, 5);
        QCOMPARE(q3->size(), 0);
    }

    void manyInsertsKeepCallOrder()
    {
        // All 200 inserts are under way before the first wait. Insert number i, counted from 0,
        // must get key i + 1, which holds only if they run one after the other in call order.
        std::vector<QCoro::Task<qint64>> inserts;
        for (int i = 1; i <= 200; ++i)
            inserts.push_back(db().insertCart(cartRow(i, u"3"_s)));
        for (std::size_t i = 0; i < inserts.size(); ++i)
            QCOMPARE(TestEnv::wait(std::move(inserts[i])), qint64(i + 1));
        const auto lines = TestEnv::wait(db().queryCart());
        QCOMPARE(lines.size(), 200);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].productId, qint64(i + 1));
    }

    void replaceRows()
    {
        // Both tables start with an old row, so that replacing can be told from adding: product 1
        // has to be gone when 10 and 11 are there.
        TestEnv::wait(db().insertProduct(productRow(1)));
        TestEnv::wait(db().insertGroup({{u"group_groupid"_s, 1}, {u"group_name"_s, u"Old"_s}}));
        TestEnv::wait(db().replaceRows({
            {u"tbl_product"_s, {productRow(10), productRow(11, u"combo"_s)}},
            {u"tbl_group"_s, {{{u"group_groupid"_s, 2}, {u"group_name"_s, u"New"_s}}}},
        }));
        const auto products = TestEnv::wait(db().queryAllProduct());
        QCOMPARE(products.size(), 2);
        QCOMPARE(products[0].id, 10);
        QCOMPARE(products[1].category, u"combo"_s);
        QCOMPARE(TestEnv::wait(db().queryAllGroups()), (QList<Groups>{{2, u"New"_s}}));

        // An empty list empties the table.
        TestEnv::wait(db().replaceRows({{u"tbl_group"_s, {}}}));
        QCOMPARE(TestEnv::wait(db().queryAllGroups()), QList<Groups>());
    }

    // Rows whose columns come in another order still land in their columns.
    void replaceRowsColumnOrder()
    {
        const Row first = {{u"group_groupid"_s, 1}, {u"group_name"_s, u"One"_s}};
        // The second row names its columns the other way round. Binding by position after the
        // first row would put "Two" into the id column.
        const Row second = {{u"group_name"_s, u"Two"_s}, {u"group_groupid"_s, 2}};
        TestEnv::wait(db().replaceRows({{u"tbl_group"_s, {first, second}}}));
        QCOMPARE(TestEnv::wait(db().queryAllGroups()), (QList<Groups>{{1, u"One"_s}, {2, u"Two"_s}}));
    }

    // The bulk path binds text as it is: accents, other scripts, characters
    // beyond 16 bits, quotes, empty text and digits with a leading zero.
    void replaceRowsKeepsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("accents") << u"Café Crème brûlée"_s;
        QTest::newRow("other script") << u"شاورما دجاج"_s;
        // The emoji takes two UTF-16 units in a QString and four bytes in UTF-8, so cutting or
        // converting unit by unit would damage it.
        QTest::newRow("beyond 16 bits") << u"Burger 🍔"_s;
        QTest::newRow("quotes") << u"Chef's \"special\""_s;
        // Empty text must come back as empty text; if it were stored as NULL, the name would read
        // as nullopt.
        QTest::newRow("empty") << QString(u""_s);
        // Treated as a number this would come back as 7.
        QTest::newRow("leading zero") << u"007"_s;
    }
    void replaceRowsKeepsText()
    {
        QFETCH(QString, name);
        TestEnv::wait(db().replaceRows({{u"tbl_group"_s, {{{u"group_groupid"_s, 3}, {u"group_name"_s, name}}}}}));
        QCOMPARE(TestEnv::wait(db().queryAllGroups()), (QList<Groups>{{3, name}}));
    }

    // A batch of rows (as the decoders of big answers fill them) stores each
    // value exactly as the same value in a Row does: its type and its bytes.
    void batchStoresAsRowsDo_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null") << QVariant();
        QTest::newRow("integer") << QVariant(qint64(-42));
        QTest::newRow("integer beyond 2^53") << QVariant(qint64(9007199254740993));
        QTest::newRow("real") << QVariant(12.5);
        QTest::newRow("text") << QVariant(u"Crème brûlée ☕"_s);
        QTest::newRow("beyond 16 bits") << QVariant(u"Burger 🍔"_s);
        QTest::newRow("empty text") << QVariant(u""_s);
        QTest::newRow("text with a NUL") << QVariant(QString::fromUtf16(u"a\0b", 3));
        QTest::newRow("text of digits") << QVariant(u"0042"_s);
    }
    void batchStoresAsRowsDo()
    {
        QFETCH(QVariant, value);
        RowBatch batch(2);
        batch.addInteger(2);
        if (value.isNull())
            batch.addNull();
        else if (value.typeId() == QMetaType::LongLong)
            batch.addInteger(value.toLongLong());
        else if (value.typeId() == QMetaType::Double)
            batch.addReal(value.toDouble());
        else
            batch.addText(value.toString());
        QList<QStringList> stored;
        DbThread::instance().runBlocking([&](SqlConnection &c) {
            c.exec(u"CREATE TABLE tbl_any (k INTEGER, v)"_s);
            c.transaction([&] {
                c.insertMany(u"tbl_any"_s, {{{u"k"_s, 1}, {u"v"_s, value}}});
                c.insertMany(u"tbl_any"_s, {u"k"_s, u"v"_s}, batch);
            });
            QSqlQuery query = c.exec(u"SELECT typeof(v), hex(v) FROM tbl_any ORDER BY k"_s);
            while (query.next())
                stored.append({query.value(0).toString(), query.value(1).toString()});
        });
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1], stored[0]);
    }

    // A kept read (the product grid's) gives each value as Qt SQL gives it,
    // the first time and when its statement is used again.
    void keptReadMatchesQtSql_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::newRow("integer") << u"42"_s;
        // This is 2^53 + 1, which a double cannot hold. A detour through double would give
        // 9007199254740992.
        QTest::newRow("integer beyond 2^53") << u"9007199254740993"_s;
        QTest::newRow("real") << u"12.5"_s;
        QTest::newRow("text") << u"'Crème brûlée ☕'"_s;
        // The quotes make this a text for SQLite, so it must not turn into the number 42.
        QTest::newRow("text of digits") << u"'0042'"_s;
        QTest::newRow("empty text") << u"''"_s;
        QTest::newRow("null") << u"NULL"_s;
        // The first of the three bytes is zero, so a reader that stops at a zero byte would return
        // nothing.
        QTest::newRow("blob") << u"x'00ff10'"_s;
    }
    void keptReadMatchesQtSql()
    {
        QFETCH(QString, literal);
        // The second column is a parameter, so each row also checks that binding gives the same
        // value on both paths.
        const QString sql = u"SELECT "_s + literal + u", ?"_s;
        QVariant qt, qtBound;
        QList<QVariant> kept;
        // The lambda fills locals of the test by reference. That works because runBlocking returns
        // after the lambda has ended.
        DbThread::instance().runBlocking([&](SqlConnection &c) {
            QSqlQuery query = c.exec(sql, {u"bound"_s});
            if (query.next()) {
                qt = query.value(0);
                qtBound = query.value(1);
            }
            // Ends the Qt SQL read before the same statement text is run by eachRow.
            query.finish();
            // The first pass prepares the statement and the second uses it again, so a missing
            // reset or a lost binding would show in the second pair of values.
            for (int pass = 0; pass < 2; ++pass)
                c.eachRow(sql, {u"bound"_s}, [&](const NativeRow &row) { kept << row.value(0) << row.value(1); });
        });
        // Two values in each of two passes make four; pass 1 starts at index 2 * 1 = 2.
        QCOMPARE(kept.size(), 4);
        for (int pass = 0; pass < 2; ++pass) {
            // Type and null state are compared on their own, because QVariant treats numbers of
            // different types as equal when their values match.
            QCOMPARE(kept[2 * pass].typeId(), qt.typeId());
            QCOMPARE(kept[2 * pass].isNull(), qt.isNull());
            QCOMPARE(kept[2 * pass], qt);
            QCOMPARE(kept[2 * pass + 1], qtBound);
        }
    }

    // A kept read whose reader fails midway is closed all the same: the
    // table it read can be dropped at once (an open read would lock it).
    void keptReadClosedAfterAFailure()
    {
        // Two rows are needed: the reader fails on the first one, so the statement still has a row
        // to give when the error passes through.
        TestEnv::wait(db().insertCart(cartRow(1, u"3"_s)));
        TestEnv::wait(db().insertCart(cartRow(2, u"3"_s)));
        QString dropped;
        DbThread::instance().runBlocking([&](SqlConnection &c) {
            try {
                // The error leaves through eachRow, which has to close its statement on the way
                // out. The empty handler below then lets the test go on to the DROP.
                c.eachRow(u"SELECT cart_productid FROM tbl_cart"_s, {},
                          [](const NativeRow &) { throw DatabaseError(u"reader failed"_s); });
            } catch (const DatabaseError &) {
            }
            try {
                c.exec(u"DROP TABLE tbl_cart"_s);
                dropped = u"dropped"_s;
            } catch (const DatabaseError &e) {
                // If the table is still locked, the message ends up in the final comparison and
                // shows the reason.
                dropped = e.message();
            }
        });
        QCOMPARE(dropped, u"dropped"_s);
    }

    // One bad row anywhere rolls back every table of the batch.
    void replaceRowsRollsBack_data()
    {
        QTest::addColumn<int>("badTable");
        QTest::addColumn<QString>("fault");
        // With the bad table first, nothing good has been written yet; with it last, the other
        // table is already replaced and has to be restored.
        for (int table : {0, 1}) {
            const char *where = table == 0 ? "bad table first" : "bad table last";
            QTest::addRow("NOT NULL, %s", where) << table << u"null"_s;
            QTest::addRow("unknown column, %s", where) << table << u"column"_s;
            // The row lacks the price that the first row of its table has, so it does not fit the
            // columns of the batch.
            QTest::addRow("row missing a column, %s", where) << table << u"short"_s;
            // One column is taken out and another is named twice, so the row still has eight
            // pairs. Comparing the number of columns would not notice it.
            QTest::addRow("row naming a column twice, %s", where) << table << u"twice"_s;
        }
    }
    void replaceRowsRollsBack()
    {
        QFETCH(int, badTable);
        QFETCH(QString, fault);
        TestEnv::wait(db().insertCart(cartRow(1, u"3"_s)));
        TestEnv::wait(db().insertGroup({{u"group_groupid"_s, 1}, {u"group_name"_s, u"Old"_s}}));
        const auto cartBefore = TestEnv::wait(db().queryCart());

        Row bad = cartRow(3, u"3"_s);
        if (fault == u"null")
            bad = with(bad, u"cart_productname"_s, QVariant());
        else if (fault == u"column")
            bad.append({u"cart_nothing"_s, 1});
        else if (fault == u"short")
            bad = without(bad, u"cart_productprice"_s);
        else
            bad = without(bad, u"cart_productprice"_s) << Row{{u"cart_productname"_s, u"again"_s}};
        DatabaseHelper::TableRows groups{u"tbl_group"_s, {{{u"group_groupid"_s, 2}, {u"group_name"_s, u"New"_s}}}};
        // A good row stands before the bad one, so the failure comes after part of the same table
        // was written.
        DatabaseHelper::TableRows cart{u"tbl_cart"_s, {cartRow(2, u"3"_s), bad}};
        // After the swap the variable groups holds the cart rows, and the call below passes the
        // bad table first.
        if (badTable == 0)
            std::swap(groups, cart);

        QVERIFY(failureOf(db().replaceRows({groups, cart})) != u"<no error>"_s);
        // The cart must equal its earlier content, which covers both the deleted old line and the
        // good new line of the batch.
        QCOMPARE(TestEnv::wait(db().queryCart()), cartBefore);
        QCOMPARE(TestEnv::wait(db().queryAllGroups()), (QList<Groups>{{1, u"Old"_s}}));
        // No transaction is left open: later statements commit by themselves.
        QCOMPARE(TestEnv::wait(db().insertCart(cartRow(4, u"3"_s))), 2);
        QCOMPARE(m_env->sql(u"SELECT COUNT(*) FROM tbl_cart"_s), (QList<QStringList>{{u"2"_s}}));
    }

private:
    // Set by init() and dropped by cleanup(), so it is never null inside a test.
    std::unique_ptr<TestEnv> m_env;
};

// No window is shown here, so a QCoreApplication is enough; its event loop lets the awaited tasks
// finish.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"

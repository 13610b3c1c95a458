// Tables declared at run time: the type words, the CREATE statement, the
// generic row operations and how the declared types store what is written.
#include "testenv.h"

#include "database/databasehelper.h"
#include "database/modeltodb.h"
#include "utils/errors.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs DatabaseHelper's coroutine calls one after another, TestEnv::wait driving each to its end,
// and checks the keys, rows, statements or error texts that come out. The helper is one shared
// instance, while the TestEnv around it is rebuilt for each test function and each data row, so
// tests count on finding no declared tables and on keys starting at 1. A test first declares its
// table, then writes and reads it through the helper. Where the schema itself matters, m_env->sql
// reads SQLite's own catalogue instead.
Q_DECLARE_METATYPE(Table)
using Columns = QList<Table>;

namespace {

DatabaseHelper &db()
{
    return DatabaseHelper::instance();
}

// Runs a task that is expected to fail and hands back its error text. The task is taken by rvalue
// reference and moved into wait, so it can run only once. Only TarvikError is caught; another
// exception type leaves this function and fails the test.
template<typename T>
QString failureOf(QCoro::Task<T> &&task)
{
    try {
        (void)TestEnv::wait(std::move(task));
    } catch (const TarvikError &e) {
        return e.message();
    }
    // The marker contains none of the fragments the callers look for, so a call that wrongly
    // succeeds fails their check and shows up readably in the QVERIFY2 output.
    return u"<no error>"_s;
}

// The queue table as order placement declares it.
const Columns kQueueColumns = {{u"key"_s, ModelToDB::checkdataType(u"String"_s), u" NULL"_s}};

// The lines of completed orders.
const Columns kOrderProductColumns = {
    {u"order_id"_s, ModelToDB::checkdataType(u"int"_s), u"NULL"_s},
    {u"product_name"_s, ModelToDB::checkdataType(u"String"_s), u"NULL"_s},
    {u"price"_s, ModelToDB::checkdataType(u"double"_s), u"NULL"_s},
};

} // namespace

class TestDynamicTables : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around each data row too, not just around each test function.
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Dropping the environment here keeps two from overlapping: the assignment in init would build
    // the new one before destroying the old.
    void cleanup() { m_env.reset(); }

    // The lookup is exact, in case and in blanks. A word that misses it is passed on in upper
    // case, so an unknown word gives a type name rather than an error.
    void checkdataType_data()
    {
        // clang-format off
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("type");
        QTest::newRow("int") << "int" << "INTERGER";
        QTest::newRow("String") << "String" << "TEXT";
        QTest::newRow("double") << "double" << "DOUBLE";
        QTest::newRow("bool") << "bool" << "BOOL";
        // Misses the entry for "int" and is only upper-cased, hence INT and not INTERGER.
        QTest::newRow("Int is not int") << "Int" << "INT";
        QTest::newRow("string is not String") << "string" << "STRING";
        // Both routes end in DOUBLE, so this row alone can't tell a match from the upper-casing.
        QTest::newRow("Double is not double") << "Double" << "DOUBLE";
        QTest::newRow("empty") << "" << "";
        // The trailing blank is neither trimmed nor ignored: it prevents the match and survives
        // into the type.
        QTest::newRow("with blank") << "int " << "INT ";
        // clang-format on
    }
    void checkdataType()
    {
        QFETCH(QString, word);
        QFETCH(QString, type);
        QCOMPARE(ModelToDB::checkdataType(word), type);
    }

    // Expected statements are compared character by character. The key column is derived from the
    // table name, tbl_x giving tbl_x_id, and each declared column follows as a comma, name, type
    // and constraint with single blanks between them.
    void createTableStatement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<QString>("statement");
        // The constraint here starts with a blank of its own, so "TEXT", the separator and " NULL"
        // make two blanks in the statement.
        QTest::newRow("queue") << u"tbl_datalist"_s << kQueueColumns
                               << u"CREATE TABLE if not exists tbl_datalist ( tbl_datalist_id  INTEGER PRIMARY KEY "
                                  "autoincrement,key TEXT  NULL )"_s;
        // Without columns no comma may follow autoincrement, or SQLite would reject the statement.
        QTest::newRow("no columns") << u"tbl_empty"_s << Columns{}
                                    << u"CREATE TABLE if not exists tbl_empty ( tbl_empty_id  INTEGER PRIMARY KEY "
                                       "autoincrement )"_s;
        QTest::newRow("three columns, constraints as given")
            << u"tbl_orderproduct"_s << kOrderProductColumns
            << u"CREATE TABLE if not exists tbl_orderproduct ( tbl_orderproduct_id  INTEGER PRIMARY KEY autoincrement,"
               "order_id INTERGER NULL,product_name TEXT NULL,price DOUBLE NULL )"_s;
        QTest::newRow("NOT NULL") << u"tbl_outlet"_s << Columns{{u"id"_s, u"TEXT"_s, u"NOT NULL"_s}}
                                  << u"CREATE TABLE if not exists tbl_outlet ( tbl_outlet_id  INTEGER PRIMARY KEY "
                                     "autoincrement,id TEXT NOT NULL )"_s;
    }
    // Checks the text first, then runs it, so an expected statement that SQLite can't parse fails
    // as well.
    void createTableStatement()
    {
        QFETCH(QString, name);
        QFETCH(Columns, columns);
        QFETCH(QString, statement);
        QCOMPARE(DatabaseHelper::createTableStatement(name, columns), statement);
        QVERIFY(TestEnv::wait(db().createTable(name, columns)));
        const auto stored = m_env->sql(u"SELECT sql FROM sqlite_master WHERE name = '%1'"_s.arg(name));
        QCOMPARE(stored.size(), 1);
        // SQLite keeps the statement from "CREATE TABLE" on, "if not exists" dropped.
        QCOMPARE(stored[0][0], QString(statement).replace(u"if not exists "_s, QString()));
    }

    void createTableWithoutColumnsHasKeyOnly()
    {
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_keys"_s, {})));
        QCOMPARE(m_env->sql(u"SELECT name, type, pk FROM pragma_table_info('tbl_keys')"_s),
                 (QList<QStringList>{{u"tbl_keys_id"_s, u"INTEGER"_s, u"1"_s}}));
        // An empty map must still add a row. SQLite has no INSERT with an empty column list, so
        // this case can't use the ordinary form.
        QCOMPARE(TestEnv::wait(db().insertTable({}, u"tbl_keys"_s)), 1);
        QCOMPARE(TestEnv::wait(db().queryAllTableData(u"tbl_keys"_s)),
                 (QList<RowMap>{{{u"tbl_keys_id"_s, qlonglong(1)}}}));
    }

    // A second declaration, even with other columns, keeps table and rows.
    void createTableTwiceKeepsRows()
    {
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_datalist"_s, kQueueColumns)));
        QCOMPARE(TestEnv::wait(db().insertTable({{u"key"_s, u"order-1"_s}}, u"tbl_datalist"_s)), 1);
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_datalist"_s, kQueueColumns)));
        // "if not exists" makes SQLite skip the whole statement, column list included, and still
        // report success. The row compared below therefore has no order_id, product_name or price.
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_datalist"_s, kOrderProductColumns)));
        const auto rows = TestEnv::wait(db().queryAllTableData(u"tbl_datalist"_s));
        QCOMPARE(rows, (QList<RowMap>{{{u"tbl_datalist_id"_s, qlonglong(1)}, {u"key"_s, u"order-1"_s}}}));
    }

    // Any error comes back as false, never as an exception, and changes nothing.
    void createTableFailsQuietly_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<Columns>("columns");
        QTest::newRow("blank in name") << u"tbl bad"_s << kQueueColumns;
        // Neither half may take effect: the final table list must lack tbl_x and still hold
        // tbl_cart.
        QTest::newRow("statement in name") << u"tbl_x (a); DROP TABLE tbl_cart; --"_s << kQueueColumns;
        QTest::newRow("empty name") << u""_s << kQueueColumns;
        // SQLite allows type names of several words and would read "a b TEXT" as column a of type
        // "b TEXT", so this refusal depends on the column name being checked apart from SQLite's
        // parser.
        QTest::newRow("bad column name") << u"tbl_ok"_s << Columns{{u"a b"_s, u"TEXT"_s, u"NULL"_s}};
        // DEFAULT without a value is a syntax error.
        QTest::newRow("bad constraint") << u"tbl_ok"_s << Columns{{u"a"_s, u"TEXT"_s, u"DEFAULT"_s}};
        QTest::newRow("same column twice") << u"tbl_ok"_s
                                           << Columns{{u"a"_s, u"TEXT"_s, u"NULL"_s}, {u"a"_s, u"TEXT"_s, u"NULL"_s}};
        // clang-format on
    }
    void createTableFailsQuietly()
    {
        QFETCH(QString, name);
        QFETCH(Columns, columns);
        TestEnv::wait(db().database());
        // Must come before the call that logs. QtTest also fails the test if no matching message
        // arrives, so this proves that the reason for the false is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^createTable .* failed: "_s));
        QCOMPARE(TestEnv::wait(db().createTable(name, columns)), false);
        // The filter hides SQLite's internal tables, such as the sqlite_sequence that
        // autoincrement brings in. What remains must be exactly the three tables present without
        // any declaration.
        QCOMPARE(m_env->sql(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                            "ORDER BY name"_s),
                 (QList<QStringList>{{u"tbl_cart"_s}, {u"tbl_group"_s}, {u"tbl_product"_s}}));
    }

    // Operations on a table that was never declared fail with SQLite's error.
    void missingTableFails()
    {
        const QString query = failureOf(db().queryAllTableData(u"tbl_datalist"_s));
        QVERIFY2(query.contains(u"no such table"_s), qPrintable(query));
        QVERIFY(failureOf(db().insertTable({{u"key"_s, u"x"_s}}, u"tbl_datalist"_s)).contains(u"no such table"_s));
        // This call and the next take no table name: deleteTableData works on tbl_datalist,
        // queryAllTableWhereData on tbl_orderproduct.
        QVERIFY(failureOf(db().deleteTableData(1)).contains(u"no such table"_s));
        QVERIFY(failureOf(db().queryAllTableWhereData(1)).contains(u"no such table"_s));
        QVERIFY(failureOf(db().truncateTable(u"tbl_datalist"_s)).contains(u"no such table"_s));
    }

    // The error has to name the offending column, and the failed insert must leave no partial row
    // behind.
    void unknownColumnFails()
    {
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_datalist"_s, kQueueColumns)));
        const QString message = failureOf(db().insertTable({{u"value"_s, u"x"_s}}, u"tbl_datalist"_s));
        QVERIFY2(message.contains(u"value"_s), qPrintable(message));
        QCOMPARE(TestEnv::wait(db().queryAllTableData(u"tbl_datalist"_s)), QList<RowMap>());
    }

    // insertTable returns the generated key and deleteTableData the number of rows removed.
    // Deleting goes by tbl_datalist_id, not by the text in the key column.
    void queueRows()
    {
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_datalist"_s, kQueueColumns)));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(TestEnv::wait(db().insertTable({{u"key"_s, u"order-%1"_s.arg(i)}}, u"tbl_datalist"_s)), i);
        QCOMPARE(TestEnv::wait(db().deleteTableData(2)), 1);
        // A key already deleted, or never given out, yields 0 and no error, so deleting twice is
        // harmless to callers.
        QCOMPARE(TestEnv::wait(db().deleteTableData(2)), 0);
        QCOMPARE(TestEnv::wait(db().deleteTableData(99)), 0);
        const auto rows = TestEnv::wait(db().queryAllTableData(u"tbl_datalist"_s));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value(u"key"_s), QVariant(u"order-1"_s));
        QCOMPARE(rows[1].value(u"tbl_datalist_id"_s), QVariant(qlonglong(3)));
    }

    // Emptying keeps the key counter: keys are never reused.
    void truncateContinuesKeys()
    {
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_datalist"_s, kQueueColumns)));
        TestEnv::wait(db().insertTable({{u"key"_s, u"a"_s}}, u"tbl_datalist"_s));
        TestEnv::wait(db().insertTable({{u"key"_s, u"b"_s}}, u"tbl_datalist"_s));
        TestEnv::wait(db().truncateTable(u"tbl_datalist"_s));
        QCOMPARE(TestEnv::wait(db().queryAllTableData(u"tbl_datalist"_s)), QList<RowMap>());
        // Autoincrement remembers the highest key given out, here 2, even when the table is empty.
        // A plain integer primary key would start again at 1.
        QCOMPARE(TestEnv::wait(db().insertTable({{u"key"_s, u"c"_s}}, u"tbl_datalist"_s)), 3);
        // The next call opens the database again. Row 3 is then removed and the new row still gets
        // 4, so the counter lives in the file and not in the connection.
        db().closeForTesting();
        TestEnv::wait(db().truncateTable(u"tbl_datalist"_s));
        QCOMPARE(TestEnv::wait(db().insertTable({{u"key"_s, u"d"_s}}, u"tbl_datalist"_s)), 4);
    }

    // What comes back from INTERGER, TEXT and DOUBLE columns.
    void affinity_data()
    {
        // clang-format off
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        // SQLite derives a column's affinity from its type name: INTERGER contains INT and so
        // prefers integers. Text converts only if it is a number, and becomes an integer only if
        // nothing is lost: "10.00" gives 10, "12.50" gives 12.5, "abc" stays text.
        QTest::newRow("text 10.00 into INTERGER is integer 10")
            << u"order_id"_s << QVariant(u"10.00"_s) << QVariant(qlonglong(10));
        QTest::newRow("text 12.50 into INTERGER is real 12.5") << u"order_id"_s << QVariant(u"12.50"_s) << QVariant(12.5);
        QTest::newRow("text 7 into INTERGER") << u"order_id"_s << QVariant(u"7"_s) << QVariant(qlonglong(7));
        QTest::newRow("word into INTERGER stays text") << u"order_id"_s << QVariant(u"abc"_s) << QVariant(u"abc"_s);
        QTest::newRow("null into INTERGER") << u"order_id"_s << QVariant() << QVariant();
        QTest::newRow("integer 3 into TEXT is text") << u"product_name"_s << QVariant(3) << QVariant(u"3"_s);
        QTest::newRow("real into TEXT is text") << u"product_name"_s << QVariant(2.5) << QVariant(u"2.5"_s);
        // Leading zeros survive only in a TEXT column; in an INTERGER column "007" would be stored
        // as 7.
        QTest::newRow("text 007 into TEXT kept") << u"product_name"_s << QVariant(u"007"_s) << QVariant(u"007"_s);
        QTest::newRow("null into TEXT") << u"product_name"_s << QVariant() << QVariant();
        // DOUBLE gives real affinity, so even a whole number comes back as floating point.
        QTest::newRow("text 12 into DOUBLE is real") << u"price"_s << QVariant(u"12"_s) << QVariant(12.0);
        QTest::newRow("null into DOUBLE") << u"price"_s << QVariant() << QVariant();
        // clang-format on
    }
    void affinity()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_orderproduct"_s, kOrderProductColumns)));
        TestEnv::wait(db().insertTable({{column, written}}, u"tbl_orderproduct"_s));
        const auto rows = TestEnv::wait(db().queryAllTableData(u"tbl_orderproduct"_s));
        QCOMPARE(rows.size(), 1);
        const QVariant value = rows[0].value(column);
        QCOMPARE(value.isNull(), read.isNull());
        if (!read.isNull()) {
            // The type is compared separately because QVariant treats numbers of different types
            // as equal: integer 12 would pass for 12.0.
            QCOMPARE(value.typeId(), read.typeId());
            QCOMPARE(value, read);
        }
    }

    // The lines of one order, in key order, found by number or by text.
    void queryAllTableWhereData_data()
    {
        QTest::addColumn<QVariant>("orderId");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("integer") << QVariant(7) << QStringList{u"a"_s, u"c"_s};
        // The column's integer affinity turns the text "7" into a number, both when stored and
        // when compared, so either form finds both lines.
        QTest::newRow("text") << QVariant(u"7"_s) << QStringList{u"a"_s, u"c"_s};
        QTest::newRow("other order") << QVariant(8) << QStringList{u"b"_s};
        QTest::newRow("no such order") << QVariant(9) << QStringList{};
        // Line d has a null order_id and still isn't found, since an SQL comparison with null is
        // never true.
        QTest::newRow("null") << QVariant() << QStringList{};
    }
    void queryAllTableWhereData()
    {
        QFETCH(QVariant, orderId);
        QFETCH(QStringList, names);
        QVERIFY(TestEnv::wait(db().createTable(u"tbl_orderproduct"_s, kOrderProductColumns)));
        // Order 7 is written once as a number and once as text, with order 8 between them, so the
        // result shows both the matching and the key order.
        TestEnv::wait(db().insertTable({{u"order_id"_s, 7}, {u"product_name"_s, u"a"_s}}, u"tbl_orderproduct"_s));
        TestEnv::wait(db().insertTable({{u"order_id"_s, u"8"_s}, {u"product_name"_s, u"b"_s}}, u"tbl_orderproduct"_s));
        TestEnv::wait(db().insertTable({{u"order_id"_s, u"7"_s}, {u"product_name"_s, u"c"_s}}, u"tbl_orderproduct"_s));
        TestEnv::wait(
            db().insertTable({{u"order_id"_s, QVariant()}, {u"product_name"_s, u"d"_s}}, u"tbl_orderproduct"_s));
        QStringList found;
        for (const RowMap &row : TestEnv::wait(db().queryAllTableWhereData(orderId)))
            found << row.value(u"product_name"_s).toString();
        QCOMPARE(found, names);
    }

    // Dynamic tables live in the same file and survive a reopen.
    void survivesReopen()
    {
        QVERIFY(TestEnv::wait(
            db().createTable(u"tbl_outlet"_s, {{u"id"_s, u"TEXT"_s, u"NULL"_s}, {u"name"_s, u"TEXT"_s, u"NULL"_s}})));
        TestEnv::wait(db().insertTable({{u"id"_s, u"4"_s}, {u"name"_s, u"Marina"_s}}, u"tbl_outlet"_s));
        // The table isn't declared again after this, so the read below succeeds only if schema and
        // row were both in the file.
        db().closeForTesting();
        const auto rows = TestEnv::wait(db().queryAllTableData(u"tbl_outlet"_s));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(u"name"_s), QVariant(u"Marina"_s));
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_GUILESS_MAIN(TestDynamicTables)
#include "tst_dynamictables.moc"

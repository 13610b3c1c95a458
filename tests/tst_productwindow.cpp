// The product grid's model reads the stored catalogue a window at a time:
// rows past the first window come when asked for, a changed catalogue shows
// while the grid is open, answers that come late never show over newer
// ones, the search reads text literally, and a database written before the
// search existed opens and searches as well.
#include "posfixture.h"

#include "database/databasehelper.h"
#include "view/pos/productlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace PosFixture;

namespace {

constexpr int kPage = ProductListModel::kPageSize;

// 'count' products "Item 1".. in groups 1 to 3 (by id modulo 3, plus 1).
QList<Row> items(int count, const QString &prefix = QStringLiteral("Item"))
{
    QList<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(
            productRow(i, QStringLiteral("%1 %2").arg(prefix).arg(i), QStringLiteral("1"), QString::number(1 + i % 3)));
    return rows;
}

QString nameAt(const ProductListModel &model, int row)
{
    return model.index(row).data(ProductListModel::NameRole).toString();
}

QStringList shownNames(const ProductListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << nameAt(model, row);
    return names;
}

// Asks for 'row' and waits until its page has come.
QString fetched(ProductListModel &model, int row)
{
    if (!model.productAt(row)) {
        (void)nameAt(model, row); // asks for the page
        [&] { QTRY_VERIFY(model.productAt(row).has_value()); }();
    }
    return nameAt(model, row);
}

} // namespace

class TestProductWindow : public QObject
{
    Q_OBJECT

private slots:
    // Only the first window is read at first; a row further down shows
    // empty until its page comes, then the grid hears of it and the row
    // shows its own product. Pages asked for long ago are let go and read
    // again when asked for once more.
    void windowsComeAsTheGridScrolls()
    {
        TestEnv env;
        const int total = kPage * (ProductListModel::kKeptPages + 2) + 7;
        seed(items(total));
        ProductListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TestEnv::wait(model.reload());
        QCOMPARE(model.rowCount(), total);
        QCOMPARE(model.catalogueSize(), total);
        QVERIFY(model.productAt(kPage - 1).has_value());
        QVERIFY(!model.productAt(kPage).has_value());

        const int row = 2 * kPage + 5;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(nameAt(model, row), QString());
        QTRY_VERIFY(model.productAt(row).has_value());
        const auto told = std::find_if(changed.cbegin(), changed.cend(), [](const QList<QVariant> &signal) {
            return signal.at(0).toModelIndex().row() == 2 * kPage;
        });
        QVERIFY(told != changed.cend());
        QCOMPARE(told->at(1).toModelIndex().row(), 3 * kPage - 1);
        QCOMPARE(nameAt(model, row), QStringLiteral("Item %1").arg(row + 1));
        QCOMPARE(model.productAt(row)->id, std::optional<qint64>(row + 1));

        // The last page is short.
        QCOMPARE(fetched(model, total - 1), QStringLiteral("Item %1").arg(total));
        // Every page once: the one read longest ago is let go, and comes
        // back right.
        for (int page = 1; page * kPage < total; ++page)
            QCOMPARE(fetched(model, page * kPage), QStringLiteral("Item %1").arg(page * kPage + 1));
        QVERIFY(!model.productAt(kPage).has_value());
        QCOMPARE(fetched(model, kPage + 1), QStringLiteral("Item %1").arg(kPage + 2));
    }

    // A filter reads its own windows: row n of a group is the group's n-th
    // product, on any page.
    void filteredWindows_data()
    {
        // clang-format off
        QTest::addColumn<int>("category"); // -1: none
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        const int total = 3 * kPage + 30;
        QTest::newRow("group, second page") << 2 << "" << total / 3 << kPage + 1 << QStringLiteral("Item %1").arg(3 * (kPage + 1) + 1);
        QTest::newRow("search, second page") << -1 << "item 1" << -1 << kPage << QString();
        QTest::newRow("group and search") << 1 << "5" << -1 << 0 << QStringLiteral("Item 15");
        // clang-format on
    }
    void filteredWindows()
    {
        QFETCH(int, category);
        QFETCH(QString, search);
        QFETCH(int, count);
        QFETCH(int, row);
        QFETCH(QString, name);
        TestEnv env;
        const int total = 3 * kPage + 30;
        const QList<Row> rows = items(total);
        seed(rows);
        ProductListModel model;
        TestEnv::wait(model.reload());
        if (category >= 0)
            model.setCategory(category);
        model.setSearchText(search);
        TestEnv::wait(model.settled());

        // What the filter keeps, worked out here from the rows themselves.
        QStringList kept;
        for (int i = 1; i <= total; ++i) {
            const QString itemName = QStringLiteral("Item %1").arg(i);
            if ((category < 0 || 1 + i % 3 == category) && (search.isEmpty() || itemName.toLower().contains(search)))
                kept << itemName;
        }
        QCOMPARE(model.rowCount(), kept.size());
        if (count >= 0)
            QCOMPARE(model.rowCount(), count);
        QVERIFY(row < kept.size());
        QCOMPARE(fetched(model, row), kept.at(row));
        if (!name.isEmpty())
            QCOMPARE(kept.at(row), name);
        QCOMPARE(model.catalogueSize(), total);
    }

    // The search text is matched as it is: characters that mean something
    // to SQL patterns or statements are plain characters here.
    void searchTextIsLiteral_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("percent") << "50%" << QStringList{"Cola 50% off"};
        QTest::newRow("underscore") << "a_b" << QStringList{"Tea a_b"};
        QTest::newRow("lone percent") << "%" << QStringList{"Cola 50% off"};
        QTest::newRow("quote") << "o'c" << QStringList{"Jo'c Burger"};
        QTest::newRow("statement text") << "') OR 1=1 --" << QStringList{};
    }
    void searchTextIsLiteral()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        TestEnv env;
        seed({productRow(1, "Cola 50% off", "1", "1"), productRow(2, "Tea a_b", "1", "1"),
              productRow(3, "Tea axb", "1", "1"), productRow(4, "Jo'c Burger", "1", "1")});
        ProductListModel model;
        TestEnv::wait(model.reload());
        model.setSearchText(search);
        TestEnv::wait(model.settled());
        QCOMPARE(shownNames(model), shown);
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_product"))), 4);
    }

    // A catalogue stored while the grid is open: after the first search
    // (which folds the stored names once) a new catalogue is searched by
    // its own names, never by those of the one it replaced.
    void searchFollowsANewCatalogue()
    {
        TestEnv env;
        seed(items(5, QStringLiteral("Tea")));
        ProductListModel model;
        TestEnv::wait(model.reload());
        model.setSearchText(QStringLiteral("tea"));
        TestEnv::wait(model.settled());
        QCOMPARE(model.rowCount(), 5);

        seed({productRow(1, "Café", "1", "1"), productRow(2, "Green TEA", "1", "1")});
        TestEnv::wait(model.reload());
        QCOMPARE(shownNames(model), QStringList{"Green TEA"});
        model.setSearchText(QStringLiteral("CAFE"));
        TestEnv::wait(model.settled());
        QCOMPARE(shownNames(model), QStringList{"Café"});

        // A product stored on its own; then a catalogue emptied and
        // stored again row by row.
        TestEnv::wait(DatabaseHelper::instance().insertProduct(productRow(3, "Cafeteria", "1", "1")));
        TestEnv::wait(model.reload());
        QCOMPARE(shownNames(model), (QStringList{"Café", "Cafeteria"}));
        TestEnv::wait(DatabaseHelper::instance().truncateProduct());
        TestEnv::wait(DatabaseHelper::instance().insertProduct(productRow(4, "Cafe Noir", "1", "1")));
        TestEnv::wait(DatabaseHelper::instance().insertProduct(productRow(5, "Tea", "1", "1")));
        TestEnv::wait(model.reload());
        QCOMPARE(shownNames(model), QStringList{"Cafe Noir"});
    }

    // Reading again an unchanged catalogue leaves the rows in place (no
    // reset: the grid keeps its place); a catalogue of the same size with
    // changed rows past the first page shows them when they are read again.
    void reloadWhileOpen()
    {
        TestEnv env;
        seed(items(2 * kPage));
        ProductListModel model;
        TestEnv::wait(model.reload());
        QCOMPARE(fetched(model, kPage + 3), QStringLiteral("Item %1").arg(kPage + 4));

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QList<Row> renamed = items(2 * kPage);
        renamed[kPage + 3] = productRow(kPage + 4, "Renamed", "1", "1");
        seed(renamed);
        TestEnv::wait(model.reload());
        QCOMPARE(resets.size(), 0);
        QVERIFY(changed.size() >= 1);
        QCOMPARE(fetched(model, kPage + 3), QStringLiteral("Renamed"));

        seed(items(3));
        TestEnv::wait(model.reload());
        QCOMPARE(resets.size(), 1);
        QCOMPARE(shownNames(model), (QStringList{"Item 1", "Item 2", "Item 3"}));
    }

    // Group and search changes made faster than the database answers:
    // the last one shows, whatever order the answers come in.
    void lateAnswersNeverShow()
    {
        TestEnv env;
        seed(items(30));
        ProductListModel model;
        TestEnv::wait(model.reload());
        QSignalSpy counts(&model, &ProductListModel::countChanged);
        model.setCategory(1);
        model.setSearchText(QStringLiteral("item 2"));
        model.setCategory(2);
        auto reload = model.reload();
        model.setSearchText(QStringLiteral("item 1"));
        TestEnv::wait(std::move(reload));
        TestEnv::wait(model.settled());
        // Group 2: ids 1, 4, 7, ... ; with "item 1": 1, 10, 13, 16, 19.
        QCOMPARE(shownNames(model), (QStringList{"Item 1", "Item 10", "Item 13", "Item 16", "Item 19"}));
        QCOMPARE(counts.size(), 1);
    }

    // A database written before the grid read windows (tables only, no
    // indexes) opens, shows its products, searches them and looks codes up;
    // its tables are left as they were.
    void databaseOfAnEarlierVersion()
    {
        TestEnv env;
        env.sql(QStringLiteral("CREATE TABLE tbl_product (product_pk INTEGER PRIMARY KEY autoincrement, "
                               "product_id INTEGER NULL, product_code TEXT NULL, product_name TEXT NULL, "
                               "product_price DOUBLE NULL, product_image TEXT NULL, product_category TEXT NULL, "
                               "product_vat TEXT NULL, product_isactive INTEGER NULL)"));
        env.sql(
            QStringLiteral("CREATE TABLE tbl_cart (cart_id INTEGER PRIMARY KEY autoincrement, "
                           "cart_productid INTEGER NOT NULL, cart_productcode TEXT NULL, cart_productcat TEXT NULL, "
                           "cart_productname TEXT NOT NULL, cart_productprice DOUBLE NOT NULL, "
                           "cart_productimage TEXT NOT NULL, cart_productcount INTEGER NOT NULL, "
                           "cart_productTax TEXT NULL)"));
        env.sql(QStringLiteral("CREATE TABLE tbl_group (group_id INTEGER PRIMARY KEY autoincrement, "
                               "group_groupid INTEGER NULL, group_name TEXT NULL)"));
        env.sql(QStringLiteral("INSERT INTO tbl_product (product_id, product_code, product_name, product_price, "
                               "product_image, product_category, product_vat, product_isactive) VALUES "
                               "(1, '0042', 'Crème Brûlée', 4.5, '/c.jpg', '2', '5.0', 0), "
                               "(2, 'T1', 'Green Tea', 2, '/t.jpg', '3', '5.0', 0)"));
        env.sql(QStringLiteral("PRAGMA user_version = 1"));
        const QList<QStringList> tablesBefore =
            env.sql(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));

        ProductListModel model;
        TestEnv::wait(model.reload());
        QCOMPARE(shownNames(model), (QStringList{"Crème Brûlée", "Green Tea"}));
        model.setSearchText(QStringLiteral("CREME"));
        TestEnv::wait(model.settled());
        QCOMPARE(shownNames(model), QStringList{"Crème Brûlée"});
        QCOMPARE(model.productAt(0)->price, QStringLiteral("4.5"));
        const std::optional<Products> byCode = TestEnv::wait(ProductListModel::productByCode(QStringLiteral("0042")));
        QCOMPARE(byCode ? byCode->name : std::nullopt, std::optional<QString>(QStringLiteral("Crème Brûlée")));

        QCOMPARE(env.sql(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name")),
                 tablesBefore);
        QCOMPARE(env.sql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                        "'tbl_product' ORDER BY name")),
                 (QList<QStringList>{{"tbl_product_category"}, {"tbl_product_code"}}));
    }
};

QTEST_GUILESS_MAIN(TestProductWindow)
#include "tst_productwindow.moc"

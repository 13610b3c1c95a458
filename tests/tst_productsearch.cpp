// The product search of the selling screen: folding of names, the grid
// narrowed by name or item code within the selected group, and the lookup
// of a product by its exact item code.
#include "posfixture.h"
#include "utils/searchtext.h"
#include "view/pos/productlistmodel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// 'row' with the column 'column' set to 'value'.
Row with(Row row, const QString &column, const QVariant &value)
{
    // Each field is a pair of column name and value. A column the row lacks is not added, so a
    // misspelt name leaves the row unchanged without any error.
    for (auto &field : row) {
        if (field.first == column)
            field.second = value;
    }
    return row;
}

Row product(qint64 id, const QString &code, const QString &name, const QString &category)
{
    // The code is put in afterwards by replacing a column, which works only while the fixture's
    // row already carries product_code.
    return with(PosFixture::productRow(id, name, QStringLiteral("1"), category), QStringLiteral("product_code"), code);
}

QList<Row> catalogue()
{
    // The codes 00123 and 0123 overlap on purpose: one contains the other, yet they are different
    // codes. The group "combo" is not a number, so no numeric group selects Iced Tea.
    return {product(1, QStringLiteral("C1"), QStringLiteral("Café Latte"), QStringLiteral("5")),
            product(2, QStringLiteral("C2"), QStringLiteral("CRÈME brûlée"), QStringLiteral("7")),
            product(3, QStringLiteral("00123"), QStringLiteral("Green Tea"), QStringLiteral("5")),
            product(4, QStringLiteral("AB 12"), QStringLiteral("Iced Tea"), QStringLiteral("combo")),
            product(5, QStringLiteral("0123"), QStringLiteral("Naïve Cake"), QStringLiteral("7"))};
}

// Stores the catalogue and has the model show it.
void store(ProductListModel &model, QList<Row> products)
{
    PosFixture::seed(std::move(products));
    TestEnv::wait(model.reload());
}

// Waits until a change of group or search shows.
void settle(ProductListModel &model)
{
    // Needed before reading rows, because a new group or search is answered later than the call
    // that sets it.
    TestEnv::wait(model.settled());
}

QStringList shownNames(const ProductListModel &model)
{
    QStringList names;
    // Rows are read without asking for further pages, so this suits only lists short enough to be
    // loaded already.
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row), ProductListModel::NameRole).toString();
    return names;
}

} // namespace

class TestProductSearch : public QObject
{
    Q_OBJECT

private slots:
    void fold_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("upper case") << "TEA" << "tea";
        QTest::newRow("acute") << "Café" << "cafe";
        QTest::newRow("several accents") << "CRÈME brûlée" << "creme brulee";
        QTest::newRow("diaeresis") << "Naïve" << "naive";
        // Folding does not trim, so codes with blanks and leading zeros stay intact.
        QTest::newRow("digits and blanks kept") << " 00 12 " << " 00 12 ";
        QTest::newRow("arabic letters kept") << "شاي" << "شاي";
        // clang-format on
    }
    void fold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(SearchText::fold(text), folded);
    }

    void narrowsTheGrid_data()
    {
        QTest::addColumn<int>("category"); // -1: none selected
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"Café Latte", "CRÈME brûlée", "Green Tea", "Iced Tea", "Naïve Cake"};
        QTest::newRow("no search") << -1 << "" << all;
        QTest::newRow("blank search") << -1 << "   " << all;
        QTest::newRow("part of a word") << -1 << "ea" << QStringList{"Green Tea", "Iced Tea"};
        QTest::newRow("case ignored") << -1 << "TEA" << QStringList{"Green Tea", "Iced Tea"};
        QTest::newRow("accent in the name") << -1 << "cafe" << QStringList{"Café Latte"};
        QTest::newRow("accent in the search") << -1 << "CRÉME" << QStringList{"CRÈME brûlée"};
        QTest::newRow("item code") << -1 << "00123" << QStringList{"Green Tea"};
        QTest::newRow("part of an item code") << -1 << "0123" << QStringList{"Green Tea", "Naïve Cake"};
        QTest::newRow("item code with a blank") << -1 << "ab 1" << QStringList{"Iced Tea"};
        QTest::newRow("within the group") << 5 << "tea" << QStringList{"Green Tea"};
        QTest::newRow("group without a match") << 7 << "tea" << QStringList{};
        QTest::newRow("nothing matches") << -1 << "pizza" << QStringList{};
        // Texts of three letters or more are looked for in all the folded
        // text at once: a place that runs from a name into its code, or
        // from one product into the next, is no match.
        QTest::newRow("three letters") << -1 << "lat" << QStringList{"Café Latte"};
        QTest::newRow("from a name into its code") << -1 << "tea001" << QStringList{};
        QTest::newRow("from a code into the next name") << -1 << "c1cr" << QStringList{};
        QTest::newRow("two letters from a name into its code") << -1 << "a0" << QStringList{};
        QTest::newRow("long text within the group") << 7 << "cake" << QStringList{"Naïve Cake"};
        QTest::newRow("long text, other group") << 5 << "cake" << QStringList{};
    }
    void narrowsTheGrid()
    {
        QFETCH(int, category);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        TestEnv env;
        ProductListModel model;
        store(model, catalogue());
        if (category >= 0)
            model.setCategory(category);
        model.setSearchText(search);
        settle(model);
        QCOMPARE(shownNames(model), shown);
        // A tap on a narrowed grid reaches the product shown at that row.
        for (int row = 0; row < shown.size(); ++row)
            QCOMPARE(model.productAt(row)->name, std::optional<QString>(shown.at(row)));
    }

    // The search stays while the group or the catalogue changes, and ends
    // when cleared; the grid hears of every change.
    void searchOutlivesGroupAndCatalogue()
    {
        TestEnv env;
        ProductListModel model;
        store(model, catalogue());
        // The spies start after the first load, so its signals are not part of the totals below.
        QSignalSpy count(&model, &ProductListModel::countChanged);
        QSignalSpy text(&model, &ProductListModel::searchTextChanged);
        model.setSearchText(QStringLiteral("te"));
        settle(model);
        QCOMPARE(shownNames(model), (QStringList{"Café Latte", "Green Tea", "Iced Tea"}));
        model.setCategory(5);
        settle(model);
        QCOMPARE(shownNames(model), (QStringList{"Café Latte", "Green Tea"}));
        model.setCategory(std::nullopt);
        settle(model);

        QList<Row> renamed = catalogue();
        // The code C1 stays, and neither it nor "Espresso" contains "te", so the product must
        // leave the narrowed grid.
        renamed[0] = with(renamed[0], QStringLiteral("product_name"), QStringLiteral("Espresso"));
        store(model, renamed);
        QCOMPARE(shownNames(model), (QStringList{"Green Tea", "Iced Tea"}));

        model.setSearchText(QString());
        settle(model);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(text.size(), 2);
        // The row count goes 5 to 3 by the search, 2 by the group, 3 without it, 2 after the
        // renaming and 5 once cleared: five changes.
        QCOMPARE(count.size(), 5);
    }

    void productByExactCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("id"); // 0: none
        // The cast is needed because the value's type must match the column's type exactly.
        QTest::newRow("letters") << "C2" << qint64(2);
        QTest::newRow("leading zeros") << "00123" << qint64(3);
        QTest::newRow("fewer zeros is another code") << "0123" << qint64(5);
        // Codes are compared as text; read as numbers, 123 would equal both 00123 and 0123.
        QTest::newRow("no zeros matches nothing") << "123" << qint64(0);
        QTest::newRow("inner blank") << "AB 12" << qint64(4);
        QTest::newRow("blank dropped matches nothing") << "AB12" << qint64(0);
        // Unlike the grid's search, the lookup does not fold case.
        QTest::newRow("other case matches nothing") << "c2" << qint64(0);
        QTest::newRow("trailing blank matches nothing") << "C2 " << qint64(0);
    }
    void productByExactCode()
    {
        QFETCH(QString, code);
        QFETCH(qint64, id);
        TestEnv env;
        ProductListModel model;
        store(model, catalogue());
        // Whatever the grid shows: the lookup covers the whole catalogue.
        model.setSearchText(QStringLiteral("pizza"));
        settle(model);
        const std::optional<Products> found = TestEnv::wait(ProductListModel::productByCode(code));
        // A product found without an id gives -1, so it cannot pass for the 0 that means nothing
        // was found.
        QCOMPARE(found ? found->id.value_or(-1) : 0, id);
    }
};

QTEST_GUILESS_MAIN(TestProductSearch)
#include "tst_productsearch.moc"

// Cart money figures: subtotal, VAT and total, with and without a discount by
// percentage or by amount; evaluation order, empty and degenerate carts, and
// prices that are not numbers.
#include "model/cart/taxmanagement.h"
#include "utils/errors.h"
#include "utils/numbertext.h"

#include <QTest>
#include <cmath>

namespace {

// Every line gets the same id and name, so carts differ only in price, count and VAT. The price
// stays text because reading it as a number is part of what is tested; std::nullopt as VAT means a
// line without any, which is not the same input as 0.0.
CartProduct line(const QString &price, int count, std::optional<double> vat)
{
    CartProduct product;
    product.productId = 1;
    product.name = QStringLiteral("item");
    product.price = price;
    product.count = count;
    product.tax = vat;
    return product;
}

// The example cart: 2 x 10 at 5 % VAT, 1 x 5.5 without VAT.
QList<CartProduct> exampleCart()
{
    // Order matters: exactDoubles() depends on the sum running over the 20 line first, and takes
    // lines.first() as the line with VAT.
    return {line(QStringLiteral("10"), 2, 5.0), line(QStringLiteral("5.5"), 1, std::nullopt)};
}

struct Figures
{
    // The first three figures ignore the discount, the last three take it into account.
    double subtotal, totalTax, total, discount, taxWithDiscount, totalWithDiscount;
};

// value is a percentage when type is 0 and an amount of money for any other type; the first three
// calls use neither.
Figures figures(const QList<CartProduct> &lines, double value, int type)
{
    // The values fill the fields by position. All are doubles, so two swapped calls would still
    // compile and only show up as wrong figures.
    return {TaxManagement::getSubTotal(lines),
            TaxManagement::getTotalTax(lines),
            TaxManagement::getTotal(lines),
            TaxManagement::getDiscount(lines, value, type),
            TaxManagement::getTotalTaxWithDiscount(lines, value, type),
            TaxManagement::getTotalWithDiscount(lines, value, type)};
}

} // namespace

// Lets a cart be a column of test data. The macro has to stand at global scope, outside the
// unnamed namespace, and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(QList<CartProduct>)

class TestTaxManagement : public QObject
{
    Q_OBJECT

private slots:
    // Figures as the screens show them (two decimals) and, where the exact
    // double matters, in shortest form (it tells the order of evaluation).
    void figures_data()
    {
        // clang-format off
        QTest::addColumn<QList<CartProduct>>("lines");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("discount");
        // vat and total hold the figures after the discount; the plain ones are checked only in
        // rows whose value is 0.
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("total");

        const QList<CartProduct> example = exampleCart();
        QTest::newRow("example, no discount") << example << 0.0 << 0 << "25.50" << "0.00" << "1.00" << "26.50";
        // Each line drops by a tenth before VAT: 20 becomes 18 with 0.90 VAT, 5.5 becomes 4.95,
        // together 23.85.
        QTest::newRow("example, 10 %") << example << 10.0 << 0 << "25.50" << "2.55" << "0.90" << "23.85";
        QTest::newRow("example, amount 5.1") << example << 5.1 << 1 << "25.50" << "5.10" << "0.80" << "21.20";
        QTest::newRow("example, amount 0") << example << 0.0 << 1 << "25.50" << "0.00" << "1.00" << "26.50";
        QTest::newRow("any type but 0 is an amount") << example << 5.1 << 7 << "25.50" << "5.10" << "0.80" << "21.20";
        // The amount is split by net worth: the first line bears 20 / 25.5 x 10 = 7.84, leaving
        // 12.16 with 0.61 VAT. Read as a percentage, the discount would be 2.55.
        QTest::newRow("10 as an amount, not a tenth") << example << 10.0 << 1 << "25.50" << "10.00" << "0.61" << "16.11";
        QTest::newRow("100 % leaves nothing") << example << 100.0 << 0 << "25.50" << "25.50" << "0.00" << "0.00";
        // 150 % of 20 is 30, so the net is -10 and its VAT -0.50.
        QTest::newRow("percentage above 100 is not clamped")
            << QList<CartProduct>{line(QStringLiteral("10"), 2, 5.0)} << 150.0 << 0 << "20.00" << "30.00" << "-0.50"
            << "-10.50";
        QTest::newRow("negative discount raises the total") << example << -10.0 << 0 << "25.50" << "-2.55" << "1.10"
                                                            << "29.15";
        QTest::newRow("empty cart, percentage") << QList<CartProduct>{} << 10.0 << 0 << "0.00" << "0.00" << "0.00"
                                                << "0.00";
        QTest::newRow("empty cart, amount") << QList<CartProduct>{} << 10.0 << 1 << "0.00" << "0.00" << "0.00"
                                            << "0.00";
        // The first line is worth 0, so the other bears the whole 5.5. Were the uncounted 10 part
        // of the base, it would bear only 5.5 / 15.5 of it.
        QTest::newRow("count 0 adds nothing, not even to the share base")
            << QList<CartProduct>{line(QStringLiteral("10"), 0, 5.0), line(QStringLiteral("5.5"), 1, std::nullopt)}
            << 5.5 << 1 << "5.50" << "5.50" << "0.00" << "0.00";
        // Both lines are worth 0 (0 x 3 and 4 x 0), so a plain share would be 0 / 0, which is not
        // a number.
        QTest::newRow("amount over a cart worth 0 gives shares of 0")
            << QList<CartProduct>{line(QStringLiteral("0"), 3, 5.0), line(QStringLiteral("4"), 0, 5.0)} << 5.0 << 1
            << "0.00" << "0.00" << "0.00" << "0.00";
        QTest::newRow("VAT absent counts as 0")
            << QList<CartProduct>{line(QStringLiteral("2.5"), 3, std::nullopt)} << 0.0 << 0 << "7.50" << "0.00"
            << "0.00" << "7.50";
        // clang-format on
    }
    void figures()
    {
        QFETCH(QList<CartProduct>, lines);
        QFETCH(double, value);
        QFETCH(int, type);
        QFETCH(QString, subtotal);
        QFETCH(QString, discount);
        QFETCH(QString, vat);
        QFETCH(QString, total);

        // The :: is needed because the test method of the same name hides the free function here.
        const Figures f = ::figures(lines, value, type);
        // Comparing at two decimals absorbs binary rounding; exactDoubles() pins the last digits.
        QCOMPARE(NumberText::twoDecimals(f.subtotal), subtotal);
        QCOMPARE(NumberText::twoDecimals(f.discount), discount);
        QCOMPARE(NumberText::twoDecimals(f.taxWithDiscount), vat);
        QCOMPARE(NumberText::twoDecimals(f.totalWithDiscount), total);
        QVERIFY(std::isfinite(f.discount) && std::isfinite(f.totalWithDiscount));
        if (value == 0) {
            // No discount: the discounted figures are the plain ones.
            QCOMPARE(f.taxWithDiscount, f.totalTax);
            QCOMPARE(f.totalWithDiscount, f.total);
        }
    }

    // The exact doubles of the example: per line net and VAT first, then the
    // line is added to a sum starting at 0, lines in list order.
    void exactDoubles()
    {
        const QList<CartProduct> lines = exampleCart();
        // Compared as text because QCOMPARE on doubles is approximate and would accept a
        // neighbouring value from another order of evaluation.
        QCOMPARE(NumberText::shortest(TaxManagement::getTotal(lines)), QStringLiteral("26.5"));
        QCOMPARE(NumberText::shortest(TaxManagement::getTotalTax(lines)), QStringLiteral("1.0"));
        QCOMPARE(NumberText::shortest(TaxManagement::getTotalWithDiscount(lines, 10, 0)),
                 QStringLiteral("23.849999999999998"));
        QCOMPARE(NumberText::shortest(TaxManagement::getTotalWithDiscount(lines, 5.1, 1)),
                 QStringLiteral("21.200000000000003"));
        // Line A's share of 5.1 is 20 / 25.5 x 5.1 = 4.0, line B's 1.1.
        QCOMPARE(TaxManagement::getDiscount({lines.first()}, 4.0, 1), 4.0);
    }

    // The whole subtotal as an amount leaves a total of 0 up to rounding.
    void amountEqualToSubtotal()
    {
        // The lines are worth 0.3, 0.7 and 39.98, prices with no exact binary form, so the shares
        // really do round.
        const QList<CartProduct> lines{line(QStringLiteral("0.1"), 3, 5.0), line(QStringLiteral("0.7"), 1, 12.5),
                                       line(QStringLiteral("19.99"), 2, std::nullopt)};
        const double subtotal = TaxManagement::getSubTotal(lines);
        // An absolute bound, since the relative comparison QCOMPARE makes would reject a tiny
        // remainder against 0.
        QVERIFY(std::fabs(TaxManagement::getTotalWithDiscount(lines, subtotal, 1)) < 1e-12);
        QVERIFY(std::fabs(TaxManagement::getDiscount(lines, subtotal, 1) - subtotal) < 1e-12);
    }

    void badPriceFailsEveryFigure_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("operation");
        for (const QString &price : {QStringLiteral("abc"), QString()}) {
            // The numbers match the switch in the test below, where 5 lands in default; a further
            // figure needs a higher bound here and a case of its own there.
            for (int operation = 0; operation < 6; ++operation)
                QTest::addRow("\"%s\", operation %d", qPrintable(price), operation) << price << operation;
        }
    }
    void badPriceFailsEveryFigure()
    {
        QFETCH(QString, price);
        QFETCH(int, operation);
        // The bad line comes last: no partial result.
        QList<CartProduct> lines = exampleCart();
        lines.append(line(price, 1, 5.0));
        try {
            switch (operation) {
            case 0:
                (void)TaxManagement::getSubTotal(lines);
                break;
            case 1:
                (void)TaxManagement::getTotalTax(lines);
                break;
            case 2:
                (void)TaxManagement::getTotal(lines);
                break;
            case 3:
                (void)TaxManagement::getDiscount(lines, 10, 0);
                break;
            case 4:
                (void)TaxManagement::getTotalTaxWithDiscount(lines, 5, 1);
                break;
            default:
                (void)TaxManagement::getTotalWithDiscount(lines, 5, 1);
                break;
            }
            // Reached only when the call returned normally. Without it a figure that accepted the
            // bad price would pass, as the checks sit in the handler.
            QFAIL("no error");
        } catch (const FormatError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid double"));
            // The error has to carry the offending text itself, so that a message can be traced to
            // its price.
            QCOMPARE(e.source(), price);
        }
    }
};

// The figures are pure calculation, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestTaxManagement)
#include "tst_taxmanagement.moc"

// The text forms of numbers: shortest round-trip form, two decimals with ties
// away from zero, and strict parsing.
#include "utils/errors.h"
#include "utils/numbertext.h"

#include <QTest>
#include <cmath>

// QtTest fills a table from each slot ending in _data, then runs the slot of the same name once
// per row. The first three tests compare results, while parseRejects passes only if an exception
// arrives.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void shortest_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number gets .0") << 12.0 << "12.0";
        QTest::newRow("trailing zero dropped") << 12.50 << "12.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        // -0.0 == 0.0 holds for doubles, so only the text comparison can show that the sign was
        // kept.
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        // The binary sum lands just below 23.85, and it takes all 17 digits to read the same
        // double back; "23.85" would read as a different one.
        QTest::newRow("discounted total") << (0.0 + 18.9) + 4.95 << "23.849999999999998";
        QTest::newRow("cash and card rest") << 23.849999999999998 - 10.0 << "13.849999999999998";
        QTest::newRow("just below exponent") << 1e20 << "100000000000000000000.0";
        // The switch to exponent form lies between this row and the one before: 1e20 is still
        // written out with all its 21 digits.
        QTest::newRow("large uses exponent") << 1e21 << "1e+21";
        QTest::newRow("large with mantissa") << 1.5e300 << "1.5e+300";
        // At the small end 1e-6 stays plain and 1e-7 does not. The exponent is not padded to
        // "1e-07".
        QTest::newRow("tiny uses exponent") << 1e-7 << "1e-7";
        QTest::newRow("smallest plain") << 1e-6 << "0.000001";
        QTest::newRow("negative") << -3.25 << "-3.25";
        QTest::newRow("classic") << 0.1 + 0.2 << "0.30000000000000004";
    }
    void shortest()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::shortest(value), text);
    }

    void twoDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << 26.5 << "26.50";
        QTest::newRow("rounds up") << 23.849999999999998 << "23.85";
        // 0.125 is exact in binary, so this is a real tie; rounding half to even would give 0.12.
        QTest::newRow("exact tie away from zero") << 0.125 << "0.13";
        QTest::newRow("exact tie 2.375") << 2.375 << "2.38";
        QTest::newRow("negative tie away from zero") << -0.125 << "-0.13";
        // The double nearest to 2.675 lies slightly below it, so there is no tie and the result
        // goes down to 2.67.
        QTest::newRow("not a tie in binary") << 2.675 << "2.67";
        QTest::newRow("negative rounding to zero keeps sign") << -0.001 << "-0.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("whole") << 7.0 << "7.00";
        // The difference is a few 1e-15, positive, so it shows as zero without a minus sign.
        QTest::newRow("tiny change") << 23.85 - 23.849999999999998 << "0.00";
        QTest::newRow("large") << 1234567.891 << "1234567.89";
    }
    void twoDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::twoDecimals(value), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("decimal") << "12.50" << 12.5;
        QTest::newRow("sign and blanks") << "  -5.5 " << -5.5;
        QTest::newRow("plus sign") << "+3" << 3.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        // Too small for a double is accepted as zero, while too large is refused, see "overflow"
        // in parseRejects_data.
        QTest::newRow("underflow reads as zero") << "1e-400" << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a tiny relative difference, but against an expected 0.0 only
        // zero itself passes.
        QCOMPARE(NumberText::parseDouble(text), value);
    }

    void parseRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("letters") << "abc";
        QTest::newRow("number then letters") << "12abc";
        QTest::newRow("comma decimal") << "12,5";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("inf word") << "inf";
        QTest::newRow("hex") << "0x10";
        // No amount is infinite or not a number, however it is spelled.
        QTest::newRow("NaN") << "NaN";
        QTest::newRow("nan") << "nan";
        QTest::newRow("signed NaN") << "-NaN";
        QTest::newRow("Infinity") << "Infinity";
        QTest::newRow("+Infinity") << "+Infinity";
        QTest::newRow("-Infinity") << " -Infinity ";
        QTest::newRow("infinity") << "infinity";
        QTest::newRow("INF") << "INF";
        QTest::newRow("overflow") << "1e999";
        QTest::newRow("negative overflow") << "-1e400";
    }
    void parseRejects()
    {
        QFETCH(QString, text);
        try {
            (void)NumberText::parseDouble(text);
            // QFAIL records the failure and returns from the slot; it is not what the catch below
            // receives.
            QFAIL("no error");
        } catch (const FormatError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid double"));
            // The error carries the input as given: for " -Infinity " the blanks at both ends must
            // still be there.
            QCOMPARE(e.source(), text);
        }
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"

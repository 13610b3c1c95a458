// The receipt in ESC/POS, read back with the ESC/POS reader: its text for
// each roll width, text the code page cannot show, the drawer, the logo,
// and the framing every receipt needs (one code page, a feed, a cut).
#include "escposreader.h"
#include "model/printing/escposreceipt.h"
#include "model/printing/receipttext.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The worked example: line A 10 x 2 at 5 % VAT, line B 5.5 x 1 without.
Order workedExample()
{
    Order order;
    order.invoiceNumber = u"INV-0042"_s;
    order.invoiceDate = u"2026-12-16 12:30"_s;
    order.payType = u"Cash"_s;
    order.grossTotal = u"25.50"_s;
    order.vatAmount = u"1.00"_s;
    order.discount = u"0.00"_s;
    order.netTotal = u"26.50"_s;
    order.lines = {
        {1, u"Chicken Shawarma Plate"_s, 2, u"20.00"_s, u"1.00"_s, u"21.00"_s},
        {2, u"Crème brûlée"_s, 1, u"5.50"_s, u"0.00"_s, u"5.50"_s},
    };
    return order;
}

ReceiptOutlet bistro()
{
    return {u"Tarvik Demo Bistro"_s, u"12 Harbour Road, Dubai"_s, u"See you soon"_s, {}};
}

// A line of 'width' columns: 'left' at the left, 'right' ending at the edge.
QString edge(int width, const QString &left, const QString &right)
{
    return left + QString(width - left.size() - right.size(), u' ') + right;
}

QString centre(int width, const QString &text)
{
    return QString((width - text.size()) / 2, u' ') + text;
}

QStringList receiptText(int w, const QStringList &table)
{
    const QString rule(w, u'-');
    return QStringList{centre(w, u"Tarvik Demo Bistro"_s),
                       centre(w, u"12 Harbour Road, Dubai"_s),
                       QString(),
                       centre(w, u"POS Invoice"_s),
                       u"Inv.: INV-0042"_s,
                       u"Date: 2026-12-16 12:30"_s,
                       u"Tr. mode: Cash"_s,
                       rule}
    + table
        + QStringList{rule,
                      edge(w, u"Subtotal:"_s, u"25.50 AED"_s),
                      edge(w, u"VAT :"_s, u"1.00 AED"_s),
                      edge(w, u"Discount:"_s, u"0.00 AED"_s),
                      rule,
                      edge(w, u"Net total:"_s, u"26.50 AED"_s),
                      edge(w, u"Total items:"_s, u"2"_s),
                      rule,
                      centre(w, u"THANK YOU"_s),
                      centre(w, u"SEE YOU SOON"_s),
                      rule};
}

QImage square(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, size / 2, size, Qt::black);
    return image;
}

} // namespace

class TestEscPos : public QObject
{
    Q_OBJECT

private slots:
    void receiptPerRollWidth_data()
    {
        // clang-format off
        QTest::addColumn<int>("rollMm");
        QTest::addColumn<QStringList>("lines");

        const QString head = u" QTY TOTAL(AED)"_s;
        // 52 mm: 28 columns, each line's quantity and total under its name.
        QTest::newRow("52 mm") << 52
                               << receiptText(28, {u"ITEM"_s, edge(28, u"  QTY"_s, u"TOTAL(AED)"_s),
                                                   QString(28, u'-'), u"Chicken Shawarma Plate"_s,
                                                   edge(28, u"  x2"_s, u"21.00"_s), u"Crème brûlée"_s,
                                                   edge(28, u"  x1"_s, u"5.50"_s)});
        // 58 mm: 32 columns; the long name wraps inside its column.
        QTest::newRow("58 mm") << 58
                               << receiptText(32, {edge(32, u"ITEM"_s, head), QString(32, u'-'),
                                                   edge(32, u"Chicken Shawarma"_s, u"   2      21.00"_s), u"Plate"_s,
                                                   edge(32, u"Crème brûlée"_s, u"   1       5.50"_s)});
        QTest::newRow("80 mm") << 80
                               << receiptText(48, {edge(48, u"ITEM"_s, head), QString(48, u'-'),
                                                   edge(48, u"Chicken Shawarma Plate"_s, u"   2      21.00"_s),
                                                   edge(48, u"Crème brûlée"_s, u"   1       5.50"_s)});
        // clang-format on
    }

    void receiptPerRollWidth()
    {
        QFETCH(int, rollMm);
        QFETCH(QStringList, lines);
        const QByteArray bytes = EscPos::receipt(workedExample(), bistro(), {rollMm, u"cp437"_s, 0});
        const EscPosPrintout printout = EscPosReader::read(bytes);
        QCOMPARE(printout.lines, lines);
        QVERIFY(printout.unknown.isEmpty());
        QVERIFY(!printout.truncated);
        // Starts by initialising the printer, ends fed past the cutter and cut.
        QVERIFY(bytes.startsWith("\x1b@"));
        QVERIFY(bytes.endsWith(QByteArray("\x1b"
                                          "d\x04\x1dV\x01",
                                          6)));
        QCOMPARE(printout.cuts, 1);
        QVERIFY(printout.drawerPins.isEmpty());
        QVERIFY(printout.images.isEmpty());
    }

    // The discount line says the discount as it was given: the percentage
    // when it was one, the amount alone otherwise (and for none).
    void discountAsGiven_data()
    {
        // clang-format off
        QTest::addColumn<double>("percent"); // 0: not a percentage
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << 0.0 << u"0.00"_s << edge(32, u"Discount:"_s, u"0.00 AED"_s);
        QTest::newRow("10 %") << 10.0 << u"2.55"_s << edge(32, u"Discount @ 10%:"_s, u"2.55 AED"_s);
        QTest::newRow("12.5 %") << 12.5 << u"3.19"_s << edge(32, u"Discount @ 12.5%:"_s, u"3.19 AED"_s);
        QTest::newRow("amount") << 0.0 << u"5.10"_s << edge(32, u"Discount:"_s, u"5.10 AED"_s);
        // clang-format on
    }

    void discountAsGiven()
    {
        QFETCH(double, percent);
        QFETCH(QString, amount);
        QFETCH(QString, line);
        Order order = workedExample();
        order.discount = amount;
        if (percent != 0)
            order.discountPercent = percent;
        const EscPosPrintout printout = EscPosReader::read(EscPos::receipt(order, bistro(), {58, u"cp437"_s, 0}));
        QCOMPARE(printout.lines.filter(u"Discount"_s), QStringList{line});
    }

    // Whatever the texts, nothing is cut off and no line is wider than the
    // roll: long words are broken, an amount too wide to share a line gets
    // its own.
    void longTextsWrapWithinTheRoll_data()
    {
        QTest::addColumn<int>("rollMm");
        QTest::newRow("52 mm") << 52;
        QTest::newRow("58 mm") << 58;
        QTest::newRow("80 mm") << 80;
    }

    void longTextsWrapWithinTheRoll()
    {
        QFETCH(int, rollMm);
        const ReceiptFormat format{rollMm, u"cp437"_s, 0};
        Order order = workedExample();
        const QString word = u"Supercalifragilisticexpialidocious-Mezze-Platter-Royale"_s;
        order.lines[0].name = word + u" with extra garlic sauce"_s;
        order.lines[0].total = u"1234567890123456789.00"_s;
        ReceiptOutlet outlet = bistro();
        outlet.footer = u"Thank you for dining with us, please come again soon"_s;
        const EscPosPrintout printout = EscPosReader::read(EscPos::receipt(order, outlet, format));
        for (const QString &line : printout.lines)
            QVERIFY2(line.size() <= format.columns(), qPrintable(line));
        // The name's pieces read on in order once the amount and the
        // quantity (2) between them are taken out.
        QString all = printout.lines.join(QString());
        all.remove(u"1234567890123456789.00"_s).remove(u"x2"_s).remove(u'2').remove(u' ');
        QVERIFY2(all.contains(word + u"withextragarlicsauce"_s), qPrintable(all));
        QVERIFY(printout.lines.join(u'\n').contains(u"1234567890123456789.00"_s));
        QVERIFY(printout.lines.join(u' ').simplified().contains(u"PLEASE COME AGAIN SOON"_s));
    }

    // A character the code page lacks is folded, never printed as another
    // character; the ESC t at the start names the code page.
    void codePageFolding_data()
    {
        // clang-format off
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<int>("escT");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");

        QTest::newRow("cp437 has French accents") << u"cp437"_s << 0 << u"Crème brûlée"_s << u"Crème brûlée"_s;
        QTest::newRow("cp437 folds Polish") << u"cp437"_s << 0 << u"Łódź żurek"_s << u"Lódz zurek"_s;
        QTest::newRow("cp437 spells the euro") << u"cp437"_s << 0 << u"Tip 5€"_s << u"Tip 5EUR"_s;
        QTest::newRow("cp858 has the euro") << u"cp858"_s << 19 << u"Tip 5€"_s << u"Tip 5€"_s;
        QTest::newRow("cp866 folds Latin accents")
            << u"cp866"_s << 17 << u"Crème Straße Ærø"_s << u"Creme Strasse AEro"_s;
        QTest::newRow("cp866 keeps Cyrillic") << u"cp866"_s << 17 << u"Борщ"_s << u"Борщ"_s;
        QTest::newRow("cp1252 quotes and dashes")
            << u"cp1252"_s << 16 << u"“Chef’s” – choice"_s << u"“Chef’s” – choice"_s;
        QTest::newRow("cp850 folds typographic quotes")
            << u"cp850"_s << 2 << u"“Chef’s” – choice"_s << u"\"Chef's\" - choice"_s;
        QTest::newRow("no spelling: a question mark") << u"cp437"_s << 0 << u"鸡肉饭"_s << u"???"_s;
        // A command hidden in a backend text prints as text.
        QTest::newRow("control characters") << u"cp437"_s << 0 << u"Tea\x1b" "p\x00\x19\x19!"_s << u"Tea p !"_s;
        // clang-format on
    }

    void codePageFolding()
    {
        QFETCH(QString, codePage);
        QFETCH(int, escT);
        QFETCH(QString, name);
        QFETCH(QString, printed);
        Order order = workedExample();
        order.lines = {{1, name, 1, u"7.77"_s, u"0.00"_s, u"7.77"_s}};
        const QByteArray bytes =
            EscPos::receipt(order, bistro(), {80, codePage, 0, ReceiptLanguage::English, ReceiptRaster::Off});
        QVERIFY(bytes.startsWith(QByteArray("\x1b@\x1bt", 4) + char(escT)));
        const EscPosPrintout printout = EscPosReader::read(bytes);
        QCOMPARE(printout.codePage, escT);
        QVERIFY(printout.unknown.isEmpty());
        QVERIFY(printout.drawerPins.isEmpty());
        const QStringList lines = printout.lines.filter(u"7.77"_s);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().left(printed.size()), printed);
    }

    void drawerPulse_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<char>("m");
        QTest::newRow("pin 2") << 2 << char(0);
        QTest::newRow("pin 5") << 5 << char(1);
    }

    // With a drawer the pulse goes first, before the text, so the drawer
    // opens while the receipt prints; alone it is the whole job.
    void drawerPulse()
    {
        QFETCH(int, pin);
        QFETCH(char, m);
        const QByteArray pulse = QByteArray("\x1bp", 2) + m;
        const QByteArray receipt = EscPos::receipt(workedExample(), bistro(), {58, u"cp437"_s, pin});
        QCOMPARE(receipt.indexOf(pulse), 5);
        QCOMPARE(EscPosReader::read(receipt).drawerPins, QList<int>{pin});

        const QByteArray alone = EscPos::drawerPulse(pin);
        const EscPosPrintout printout = EscPosReader::read(alone);
        QCOMPARE(printout.drawerPins, QList<int>{pin});
        QVERIFY(printout.lines.isEmpty());
        QCOMPARE(printout.cuts, 0);
    }

    // The logo is a raster image no wider than the roll's dots; a wide
    // logo is scaled down, the receipt's text is the same with or without it.
    void logoRaster_data()
    {
        QTest::addColumn<int>("rollMm");
        QTest::addColumn<QImage>("logo");
        QTest::addColumn<QSize>("dots");
        QTest::newRow("small logo, 58 mm") << 58 << square(100) << QSize(104, 100);
        QTest::newRow("wide logo, 58 mm") << 58 << QImage(800, 100, QImage::Format_RGB32) << QSize(384, 48);
        QTest::newRow("wide logo, 80 mm") << 80 << QImage(800, 100, QImage::Format_RGB32) << QSize(576, 72);
        QTest::newRow("tall logo, 80 mm") << 80 << QImage(100, 1000, QImage::Format_RGB32) << QSize(24, 200);
    }

    void logoRaster()
    {
        QFETCH(int, rollMm);
        QFETCH(QImage, logo);
        QFETCH(QSize, dots);
        ReceiptOutlet outlet = bistro();
        outlet.logo = logo;
        const ReceiptFormat format{rollMm, u"cp437"_s, 0};
        const EscPosPrintout printout = EscPosReader::read(EscPos::receipt(workedExample(), outlet, format));
        QCOMPARE(printout.images, QList<QSize>{dots});
        QCOMPARE(printout.lines, EscPosReader::read(EscPos::receipt(workedExample(), bistro(), format)).lines);
    }

    // Black stays black: the left half of the square prints, the right not.
    void logoRasterBits()
    {
        const QByteArray raster = EscPos::raster(square(16), 384);
        QCOMPARE(raster.size(), 8 + 2 * 16);
        for (int row = 0; row < 16; ++row) {
            QCOMPARE(uchar(raster[8 + row * 2]), uchar(0xff));
            QCOMPARE(uchar(raster[8 + row * 2 + 1]), uchar(0x00));
        }
    }
};

QTEST_GUILESS_MAIN(TestEscPos)
#include "tst_escpos.moc"

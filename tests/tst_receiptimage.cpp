// The receipt printed as an image, read back as a printer and a customer
// would: the bytes (GS v 0 bands of the roll's full dot width, at most 255
// rows each, a feed and a cut), the paper's edges, and the words, read back
// with OCR (Debian's tesseract with its Arabic and English data) for each
// language and roll width. When a receipt prints as an image.
#include "escposreader.h"
#include "model/printing/escposreceipt.h"
#include "model/printing/rasterbands.h"
#include "model/printing/receiptimage.h"
#include "ocr.h"
#include "testenv.h"
#include "virtualprinter.h"
#include "model/printing/receiptprinting.h"
#include "networking/installation.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

Order order()
{
    Order order;
    order.invoiceNumber = u"INV-0042"_s;
    order.invoiceDate = u"2026-12-16 12:30"_s;
    order.payType = u"Cash"_s;
    order.grossTotal = u"30.50"_s;
    order.vatAmount = u"1.00"_s;
    order.discount = u"0.00"_s;
    order.netTotal = u"31.50"_s;
    // A Latin name, an Arabic one, and one of both scripts.
    order.lines = {
        {1, u"Falafel Wrap"_s, 2, u"20.00"_s, u"1.00"_s, u"21.00"_s},
        {2, u"شاي بالنعناع"_s, 1, u"5.50"_s, u"0.00"_s, u"5.50"_s},
        {3, u"Karak شاي كرك"_s, 1, u"4.00"_s, u"0.00"_s, u"4.00"_s},
    };
    return order;
}

ReceiptOutlet bistro()
{
    return {u"Tarvik Demo Bistro"_s, u"12 Harbour Road, Dubai"_s, u"See you soon"_s, {}};
}

ReceiptFormat format(int rollMm, ReceiptLanguage language)
{
    return {rollMm, u"cp437"_s, 0, language, ReceiptRaster::On};
}

// What each printed line says, in reading order.
QStringList expectedLines(ReceiptLanguage language, bool narrow)
{
    const bool arabic = language != ReceiptLanguage::English;
    const bool english = language != ReceiptLanguage::Arabic;
    const auto pick = [&](const QString &en, const QString &ar, const QString &both) {
        return english && arabic ? both : (arabic ? ar : en);
    };
    QStringList lines{u"Tarvik Demo Bistro"_s, u"12 Harbour Road, Dubai"_s};
    if (arabic)
        lines << u"فاتورة نقطة البيع"_s;
    if (english)
        lines << u"POS Invoice"_s;
    lines << pick(u"Inv.: INV-0042"_s, u"رقم الفاتورة: INV-0042"_s, u"Inv.: INV-0042 رقم الفاتورة:"_s)
          << pick(u"Date: 2026-12-16 12:30"_s, u"التاريخ: 2026-12-16 12:30"_s, u"Date: 2026-12-16 12:30 التاريخ:"_s)
          << pick(u"Tr. mode: Cash"_s, u"طريقة الدفع: نقدًا"_s, u"Tr. mode: Cash / نقدًا طريقة الدفع:"_s);
    const QString arabicHeads = u"الكمية الإجمالي (AED)"_s;
    const QString englishHeads = u"QTY TOTAL(AED)"_s;
    if (narrow) {
        lines << pick(u"ITEM"_s, u"الصنف"_s, u"ITEM الصنف"_s);
        if (arabic)
            lines << (english ? u"الإجمالي (AED) الكمية"_s : arabicHeads);
        if (english)
            lines << englishHeads;
        lines << u"Falafel Wrap"_s << u"x2 21.00"_s << u"شاي بالنعناع"_s << u"x1 5.50"_s << u"Karak شاي كرك"_s
              << u"x1 4.00"_s;
    } else {
        // Over the columns of a left-to-right table the Arabic heads read
        // from the right.
        if (arabic)
            lines << (english ? u"الإجمالي (AED) الكمية الصنف"_s : u"الصنف "_s + arabicHeads);
        if (english)
            lines << u"ITEM "_s + englishHeads;
        lines << u"Falafel Wrap 2 21.00"_s << u"شاي بالنعناع 1 5.50"_s << u"Karak شاي كرك 1 4.00"_s;
    }
    lines << pick(u"Subtotal: 30.50 AED"_s, u"المجموع الفرعي: 30.50 AED"_s, u"Subtotal: 30.50 AED المجموع الفرعي:"_s)
          << pick(u"VAT : 1.00 AED"_s, u"ضريبة القيمة المضافة: 1.00 AED"_s, u"VAT : 1.00 AED ضريبة القيمة المضافة:"_s)
          << pick(u"Discount: 0.00 AED"_s, u"الخصم: 0.00 AED"_s, u"Discount: 0.00 AED الخصم:"_s)
          << pick(u"Net total: 31.50 AED"_s, u"الإجمالي الصافي: 31.50 AED"_s,
                  u"Net total: 31.50 AED الإجمالي الصافي:"_s)
          << pick(u"Total items: 3"_s, u"عدد الأصناف: 3"_s, u"Total items: 3 عدد الأصناف:"_s);
    if (arabic)
        lines << u"شكرًا لكم"_s;
    if (english)
        lines << u"THANK YOU"_s;
    lines << u"SEE YOU SOON"_s;
    return lines;
}

QImage printedImage(const QByteArray &bytes)
{
    return EscPosReader::stacked(EscPosReader::read(bytes).rasters);
}

bool inked(const QImage &image, int x, int y)
{
    return image.pixelIndex(x, y) == 1;
}

// The right-most inked dot in rows [top, bottom]; -1 for none.
int rightmostInk(const QImage &image, int top, int bottom)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y)
            if (inked(image, x, y))
                return x;
    return -1;
}

// Words of the Arabic labels that begin a line (the net total by its
// second: the first also heads the quantities, indented).
const QStringList &arabicLabelWords()
{
    static const QStringList labels = Ocr::words(u"رقم التاريخ طريقة المجموع ضريبة الخصم الصافي عدد"_s);
    return labels;
}

ReceiptData stressData(ReceiptLanguage language)
{
    Order stress = order();
    stress.lines[0].name = QString(120, u'W');
    stress.lines[1].name = QString(20, u'ش') + u"اورما"_s.repeated(8); // one Arabic word, longer than any roll
    stress.lines[2].total = u"1234567890123456789.00"_s;
    stress.payType = u"Delivery company Talabat Express Plus Premium Partner"_s;
    ReceiptOutlet outlet{QString(90, u'M'), u"مطعم "_s.repeated(20), u"Thank you for dining with us"_s.repeated(3), {}};
    return ReceiptData::build(stress, outlet, language);
}

} // namespace

class TestReceiptImage : public QObject
{
    Q_OBJECT

    QStringList m_table; // the OCR figures, printed at the end

private slots:
    void initTestCase()
    {
        QVERIFY2(QFontDatabase::families().contains(u"Noto Sans Arabic"_s),
                 "Noto Sans Arabic is not installed (package fonts-noto-core, scripts/setup)");
    }

    void cleanupTestCase()
    {
        if (m_table.isEmpty())
            return;
        qInfo().noquote() << "| language | roll | words found | Arabic words | other words |";
        for (const QString &row : std::as_const(m_table))
            qInfo().noquote() << row;
    }

    void readsBackInEveryLanguageAndWidth_data()
    {
        QTest::addColumn<ReceiptLanguage>("language");
        QTest::addColumn<int>("rollMm");
        for (const ReceiptLanguage language :
             {ReceiptLanguage::English, ReceiptLanguage::Arabic, ReceiptLanguage::ArabicEnglish})
            for (const int rollMm : {52, 58, 80})
                QTest::addRow("%s, %d mm", qPrintable(ReceiptLanguages::name(language)), rollMm) << language << rollMm;
    }

    // Every line's words, in order, where OCR reads them; Arabic lines end
    // at the right margin; the image is the roll's dot width, in bands a
    // printer takes, ending with a cut.
    void readsBackInEveryLanguageAndWidth()
    {
        QFETCH(ReceiptLanguage, language);
        QFETCH(int, rollMm);
        const ReceiptFormat layout = format(rollMm, language);
        const QByteArray bytes = EscPos::receipt(order(), bistro(), layout);
        const EscPosPrintout printout = EscPosReader::read(bytes);
        QVERIFY(bytes.startsWith("\x1b@"));
        QVERIFY(bytes.endsWith(QByteArray("\x1b"
                                          "d\x04\x1dV\x01",
                                          6)));
        QCOMPARE(printout.cuts, 1);
        QVERIFY(printout.unknown.isEmpty());
        QVERIFY(!printout.truncated);
        QVERIFY(printout.lines.isEmpty()); // no text: all of it is in the image
        QVERIFY(!printout.images.isEmpty());
        for (const QSize &band : printout.images) {
            QCOMPARE(band.width(), layout.dots());
            QVERIFY2(band.height() <= EscPos::kBandRows, qPrintable(QString::number(band.height())));
        }
        const QImage image = printedImage(bytes);
        QCOMPARE(image.width(), layout.dots());

        const QString missing = Ocr::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        const QStringList expected = expectedLines(language, layout.narrow());
        const QList<Ocr::Line> lines = Ocr::read(image);
        const QList<Ocr::Found> found = Ocr::foundInOrder(expected, lines, language == ReceiptLanguage::English);
        Ocr::Found read;
        Ocr::Found printed;
        QStringList notFound;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Ocr::Found want = Ocr::count(expected[i]);
            printed += want;
            read += found[i];
            if (found[i].total() < want.total())
                notFound << QStringLiteral("%1 (%2 of %3)").arg(expected[i]).arg(found[i].total()).arg(want.total());
        }
        m_table << QStringLiteral("| %1 | %2 mm | %3 of %4 | %5 of %6 | %7 of %8 |")
                       .arg(ReceiptLanguages::name(language))
                       .arg(rollMm)
                       .arg(read.total())
                       .arg(printed.total())
                       .arg(read.arabic)
                       .arg(printed.arabic)
                       .arg(read.other)
                       .arg(printed.other);
        // OCR misreads a word here and there (a dot too few, "QTY" taken
        // for Arabic letters); unjoined or reversed letters, lost or
        // misplaced lines fall far below.
        const QString why = notFound.join(u"; ");
        QVERIFY2(read.arabic * 100 >= printed.arabic * 85, qPrintable(why));
        QVERIFY2(read.other * 100 >= printed.other * 90, qPrintable(why));

        if (language == ReceiptLanguage::English)
            return;
        // A line that starts with an Arabic label ends at the right margin.
        const int margin = layout.dots() - ReceiptImage::kMargin;
        int labelLines = 0;
        for (const Ocr::Line &line : lines) {
            QRect arabic;
            bool label = false;
            for (qsizetype w = 0; w < line.words.size(); ++w) {
                if (!Ocr::isArabic(line.words[w]))
                    continue;
                arabic |= line.boxes[w];
                label = label || arabicLabelWords().contains(line.words[w]);
            }
            if (!label)
                continue;
            ++labelLines;
            const int right = rightmostInk(image, arabic.top(), arabic.bottom());
            QVERIFY2(right < margin && right >= margin - 5,
                     qPrintable(QStringLiteral("%1: ink ends at %2, the margin is %3")
                                    .arg(line.words.join(u' '))
                                    .arg(right)
                                    .arg(margin)));
        }
        QVERIFY2(labelLines >= 6, qPrintable(QString::number(labelLines)));
    }

    // Texts longer than the roll (a name of one long word, an outlet name,
    // an amount) are wrapped or clipped inside the margins: nothing is
    // inked in the outer two dots of either edge.
    void nothingInkedAtTheEdges_data()
    {
        QTest::addColumn<ReceiptLanguage>("language");
        QTest::addColumn<int>("rollMm");
        for (const ReceiptLanguage language :
             {ReceiptLanguage::English, ReceiptLanguage::Arabic, ReceiptLanguage::ArabicEnglish})
            for (const int rollMm : {52, 58, 80})
                QTest::addRow("%s, %d mm", qPrintable(ReceiptLanguages::name(language)), rollMm) << language << rollMm;
    }

    void nothingInkedAtTheEdges()
    {
        QFETCH(ReceiptLanguage, language);
        QFETCH(int, rollMm);
        const ReceiptFormat layout = format(rollMm, language);
        const QImage image = printedImage(EscPos::image(stressData(language), layout));
        QCOMPARE(image.width(), layout.dots());
        for (int y = 0; y < image.height(); ++y)
            for (const int x : {0, 1, image.width() - 2, image.width() - 1})
                QVERIFY2(!inked(image, x, y), qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
        // Something was printed near both edges: the texts were not just
        // dropped.
        QVERIFY(rightmostInk(image, 0, image.height() - 1) >= image.width() - ReceiptImage::kMargin - 3);
    }

    // Bands of at most 255 rows, each the image's full width, the bits as
    // drawn; the bits past a width that is no multiple of 8 stay clear.
    void bandsOfAnyHeight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("bandRows");
        QTest::newRow("one row") << QSize(384, 1) << QList<int>{1};
        QTest::newRow("one full band") << QSize(384, 255) << QList<int>{255};
        QTest::newRow("a row more") << QSize(576, 256) << QList<int>{255, 1};
        QTest::newRow("a long receipt") << QSize(336, 700) << QList<int>{255, 255, 190};
        QTest::newRow("width not in bytes") << QSize(100, 300) << QList<int>{255, 45};
    }

    void bandsOfAnyHeight()
    {
        QFETCH(QSize, size);
        QFETCH(QList<int>, bandRows);
        QImage image(size, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)}); // index 0 black: the encoder reads the table
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, (x * 7 + y * 3) % 5 == 0 ? 0 : 1);
        const QByteArray bytes = EscPos::bands(image);
        const EscPosPrintout printout = EscPosReader::read(bytes);
        QVERIFY(printout.unknown.isEmpty());
        QVERIFY(!printout.truncated);
        QList<int> rows;
        for (const QSize &band : printout.images) {
            QCOMPARE(band.width(), (size.width() + 7) / 8 * 8);
            rows << band.height();
        }
        QCOMPARE(rows, bandRows);
        const QImage back = EscPosReader::stacked(printout.rasters);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < back.width(); ++x) {
                const bool black = x < size.width() && image.pixelIndex(x, y) == 0;
                QVERIFY2(inked(back, x, y) == black, qPrintable(QStringLiteral("dot %1, %2").arg(x).arg(y)));
            }
        }
    }

    // Auto prints an image when the receipt is Arabic or a text of it is
    // not in the code page; on and off decide alone. Text keeps English
    // labels, the one language a code page shows.
    void printsAsImageWhenNeeded_data()
    {
        // clang-format off
        QTest::addColumn<ReceiptLanguage>("language");
        QTest::addColumn<ReceiptRaster>("raster");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("image");
        const ReceiptLanguage en = ReceiptLanguage::English;
        QTest::newRow("English, every text in the code page") << en << ReceiptRaster::Auto << u"cp437"_s << u"Crème brûlée"_s << false;
        QTest::newRow("an Arabic name") << en << ReceiptRaster::Auto << u"cp437"_s << u"شاي كرك"_s << true;
        QTest::newRow("the euro, not in cp437") << en << ReceiptRaster::Auto << u"cp437"_s << u"Tip 5€"_s << true;
        QTest::newRow("the euro in cp858") << en << ReceiptRaster::Auto << u"cp858"_s << u"Tip 5€"_s << false;
        QTest::newRow("a control character prints as a blank") << en << ReceiptRaster::Auto << u"cp437"_s << u"Tea\x1bp"_s << false;
        QTest::newRow("Arabic labels") << ReceiptLanguage::Arabic << ReceiptRaster::Auto << u"cp437"_s << u"Tea"_s << true;
        QTest::newRow("both languages") << ReceiptLanguage::ArabicEnglish << ReceiptRaster::Auto << u"cp437"_s << u"Tea"_s << true;
        QTest::newRow("always") << en << ReceiptRaster::On << u"cp437"_s << u"Tea"_s << true;
        QTest::newRow("never, Arabic") << ReceiptLanguage::Arabic << ReceiptRaster::Off << u"cp437"_s << u"Tea"_s << false;
        // clang-format on
    }

    void printsAsImageWhenNeeded()
    {
        QFETCH(ReceiptLanguage, language);
        QFETCH(ReceiptRaster, raster);
        QFETCH(QString, codePage);
        QFETCH(QString, name);
        QFETCH(bool, image);
        Order small = order();
        small.lines = {{1, name, 1, u"7.77"_s, u"0.00"_s, u"7.77"_s}};
        const ReceiptFormat layout{80, codePage, 0, language, raster};
        QCOMPARE(EscPos::printsImage(ReceiptData::build(small, bistro(), language), layout), image);
        const EscPosPrintout printout = EscPosReader::read(EscPos::receipt(small, bistro(), layout));
        QCOMPARE(printout.lines.isEmpty(), image);
        QCOMPARE(printout.rasters.isEmpty(), !image);
        QCOMPARE(printout.cuts, 1);
        if (!image)
            QCOMPARE(printout.lines.filter(u"Subtotal:"_s).size(), 1);
    }

    // One image per receipt with the logo inside it, the drawer pulse first.
    void logoAndDrawerInTheImage()
    {
        ReceiptFormat layout = format(58, ReceiptLanguage::Arabic);
        const QImage plain = printedImage(EscPos::receipt(order(), bistro(), layout));
        ReceiptOutlet withLogo = bistro();
        withLogo.logo = QImage(120, 80, QImage::Format_RGB32);
        withLogo.logo.fill(Qt::black);
        layout.drawerPin = 2;
        const QByteArray bytes = EscPos::receipt(order(), withLogo, layout);
        const EscPosPrintout printout = EscPosReader::read(bytes);
        QCOMPARE(printout.drawerPins, QList<int>{2});
        QVERIFY(bytes.indexOf("\x1bp") < bytes.indexOf("\x1dv0"));
        for (const QSize &band : printout.images)
            QCOMPARE(band.width(), layout.dots());
        const QImage logoed = EscPosReader::stacked(printout.rasters);
        QCOMPARE(logoed.height(), plain.height() + 80);
        // The logo is centred: its middle row is black across 120 dots.
        const int left = (layout.dots() - 120) / 2;
        QVERIFY(inked(logoed, left + 1, 40) && inked(logoed, left + 118, 40));
        QVERIFY(!inked(logoed, left - 2, 40) && !inked(logoed, left + 121, 40));
    }

    // The till's receipt printer gets an Arabic receipt as the image, and
    // one that did not print (out of paper) prints again the same.
    void receiptPrinterGetsTheImage()
    {
        TestEnv env;
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        Installation installation = Installation::current();
        installation.receiptPrinter = printer.address();
        installation.receiptRollMm = 80;
        installation.receiptLanguage = u"ar"_s;
        Installation::setCurrent(installation);
        ReceiptPrinting *printing = ReceiptPrinting::instance();
        const auto forget = qScopeGuard([printing] { printing->forgetForTesting(); });

        printer.setState(VirtualPrinter::State::PaperOut);
        QCOMPARE(TestEnv::wait(printing->printOrder(order(), false)), PrinterState::PaperOut);
        QVERIFY(printing->hasKept());
        printer.setState(VirtualPrinter::State::Ready);
        QCOMPARE(TestEnv::wait(printing->printAgain()), PrinterState::Ready);
        QTRY_COMPARE(printer.jobs().size(), 1);
        QCOMPARE(printer.received(), EscPos::receipt(order(), {}, ReceiptPrinting::format(false)));
        const EscPosPrintout printout = EscPosReader::read(printer.received());
        QVERIFY(printout.lines.isEmpty());
        QVERIFY(!printout.rasters.isEmpty());
        for (const QSize &band : printout.images)
            QCOMPARE(band.width(), 576);
        QCOMPARE(printout.cuts, 1);
    }

    // A logo kept in its receipt form (black and white, the roll's width)
    // prints dot for dot, its edges inside the margins left blank.
    void logoInItsReceiptFormPrintsAsItIs()
    {
        const ReceiptFormat layout = format(80, ReceiptLanguage::Arabic);
        QImage logo(layout.dots(), 40, QImage::Format_Mono);
        logo.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x)
                logo.setPixel(x, y, (x / 3 + y) % 2);
        ReceiptOutlet withLogo = bistro();
        withLogo.logo = logo;
        const QImage printed = printedImage(EscPos::receipt(order(), withLogo, layout));
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x) {
                const bool margin = x < ReceiptImage::kMargin || x >= logo.width() - ReceiptImage::kMargin;
                QVERIFY2(inked(printed, x, y) == (!margin && logo.pixelIndex(x, y) == 1),
                         qPrintable(QStringLiteral("dot %1, %2").arg(x).arg(y)));
            }
    }

    // Drawn on another thread (as the printing does), the receipt is the
    // same dot for dot, and Qt says nothing of fonts used off the UI thread.
    void drawsOffTheUiThread()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        const ReceiptData data = ReceiptData::build(order(), bistro(), ReceiptLanguage::ArabicEnglish);
        const ReceiptFormat layout = format(80, ReceiptLanguage::ArabicEnglish);
        const QByteArray here = EscPos::image(data, layout);
        QByteArray there;
        const std::unique_ptr<QThread> thread(QThread::create([&] { there = EscPos::image(data, layout); }));
        thread->start();
        QVERIFY(thread->wait(60000));
        QCOMPARE(there.size(), here.size());
        QVERIFY(there == here);
    }
};

QTEST_MAIN(TestReceiptImage)
#include "tst_receiptimage.moc"

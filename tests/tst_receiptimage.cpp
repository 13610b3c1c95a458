// The receipt printed as an image, read back as a printer and a customer
// would: the bytes (GS v 0 bands of the roll's full dot width, at most 255
// rows each, a feed and a cut), the paper's edges, and the words, read back
// with OCR (Debian's tesseract with its Arabic and English data) for each
// language and roll width. When a receipt prints as an image.
#include "escposreader.h"
#include "model/printing/escposreceipt.h"
#include "model/printing/rasterbands.h"
#include "model/printing/receiptimage.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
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
          << pick(u"Discount @ 10%: 0.00 AED"_s, u"الخصم 10%: 0.00 AED"_s, u"Discount @ 10%: 0.00 AED الخصم 10%:"_s)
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

// --- Reading back ---------------------------------------------------------------

struct OcrLine
{
    QStringList words;
    QRect box;
};

// A word as OCR and print compare: no accents, marks or tatweel, the
// Arabic letters OCR mixes up as one, punctuation at its ends dropped.
QString normalised(const QString &word)
{
    QString plain;
    for (const QChar c : word.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Other_Format || c == u'\u0640')
            continue;
        switch (c.unicode()) {
        case 0x0649: // alef maksura
            plain += u'\u064A';
            break;
        case 0x0629: // teh marbuta
            plain += u'\u0647';
            break;
        case 0x0623:
        case 0x0625:
        case 0x0622:
            plain += u'\u0627';
            break;
        default:
            plain += c.isDigit() ? QChar(u'0' + c.digitValue()) : c.toLower();
        }
    }
    static const QRegularExpression ends(u"^[^\\w]+|[^\\w]+$"_s, QRegularExpression::UseUnicodePropertiesOption);
    return plain.remove(ends);
}

bool isArabic(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

// The words of a line; OCR may drop the blank after a point or a colon
// ("Tr.mode:"), so a point or colon between letters parts words too.
QStringList words(const QString &line)
{
    static const QRegularExpression joined(u"(?<=\\p{L})[.:](?=\\p{L})"_s);
    QStringList result;
    for (const QString &word : QString(line).replace(joined, u" "_s).split(u' ', Qt::SkipEmptyParts))
        if (const QString plain = normalised(word); !plain.isEmpty())
            result << plain;
    return result;
}

int commonSubsequence(const QStringList &a, const QStringList &b)
{
    QList<int> row(b.size() + 1, 0);
    for (const QString &x : a) {
        int diagonal = 0;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = x == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row.last();
}

// Words found of 'expected' in 'read' taken as a multiset.
int common(QStringList expected, const QStringList &read)
{
    int count = 0;
    for (const QString &word : read)
        if (expected.removeOne(word))
            ++count;
    return count;
}

// The words of 'expected' found in 'read': the Arabic words in their
// order, and the others in theirs in a left-to-right receipt. In a receipt
// laid out right to left OCR reads the cells of a line without Arabic from
// the left, and a left-to-right run beside Arabic in no reliable order
// (from either end, or split around the Arabic): there those words count
// wherever they are in the line.
struct Found
{
    int arabic = 0;
    int other = 0;
    [[nodiscard]] int total() const { return arabic + other; }
};

Found found(const QStringList &expected, const QStringList &read, bool latinInOrder)
{
    const auto split = [](const QStringList &all, bool arabic) {
        QStringList part;
        for (const QString &word : all)
            if (isArabic(word) == arabic)
                part << word;
        return part;
    };
    const QStringList latin = split(expected, false);
    const QStringList readLatin = split(read, false);
    return {commonSubsequence(split(expected, true), split(read, true)),
            latinInOrder ? commonSubsequence(latin, readLatin) : common(latin, readLatin)};
}

// Lines in order: the expected lines matched to the lines read, one to
// one or two (where OCR split a line), both in order, so that the most
// words are found; lines read that match none (specks, rules) are passed
// over. Answers the words found of each expected line.
QList<Found> foundInOrder(const QStringList &expected, const QList<OcrLine> &read, bool latinInOrder)
{
    const qsizetype lines = expected.size();
    const qsizetype readCount = read.size();
    // best[i][j]: the most words of the first i lines within the first j read.
    QList<QList<int>> best(lines + 1, QList<int>(readCount + 1, 0));
    QList<QList<std::pair<qsizetype, Found>>> from(lines + 1,
                                                   QList<std::pair<qsizetype, Found>>(readCount + 1, {-1, {}}));
    for (qsizetype i = 0; i < lines; ++i) {
        const QStringList want = words(expected[i]);
        for (qsizetype j = 0; j <= readCount; ++j) {
            // Nothing read for this line, or a read line passed over.
            if (best[i][j] >= best[i + 1][j]) {
                best[i + 1][j] = best[i][j];
                from[i + 1][j] = {j, {}};
            }
            if (j > 0 && best[i + 1][j - 1] > best[i + 1][j]) {
                best[i + 1][j] = best[i + 1][j - 1];
                from[i + 1][j] = from[i + 1][j - 1];
            }
            for (qsizetype span = 1; span <= 2 && j + span <= readCount; ++span) {
                QStringList got;
                for (qsizetype k = j; k < j + span; ++k)
                    got += read[k].words;
                const Found words = found(want, got, latinInOrder);
                if (best[i][j] + words.total() > best[i + 1][j + span]) {
                    best[i + 1][j + span] = best[i][j] + words.total();
                    from[i + 1][j + span] = {j, words};
                }
            }
        }
    }
    QList<Found> result(lines);
    qsizetype j = readCount;
    for (qsizetype i = lines; i > 0; --i) {
        result[i - 1] = from[i][j].second;
        j = from[i][j].first;
    }
    return result;
}

QString tesseract()
{
    return QStandardPaths::findExecutable(u"tesseract"_s);
}

// Why OCR cannot run here; empty when it can.
QString ocrMissing()
{
    if (tesseract().isEmpty())
        return u"tesseract is not installed (package tesseract-ocr)"_s;
    QProcess list;
    list.start(tesseract(), {u"--list-langs"_s});
    if (!list.waitForFinished(30000))
        return u"tesseract --list-langs did not answer"_s;
    const QStringList languages = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n');
    if (!languages.contains(u"ara"_s) || !languages.contains(u"eng"_s))
        return u"tesseract lacks its Arabic or English data (tesseract-ocr-ara, tesseract-ocr-eng)"_s;
    return {};
}

// The image read back by tesseract, line by line, with each line's box.
QList<OcrLine> readBack(const QImage &image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"receipt.png"_s);
    if (!image.save(path))
        qFatal("the receipt image cannot be saved");
    QProcess ocr;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"OMP_THREAD_LIMIT"_s, u"1"_s);
    ocr.setProcessEnvironment(environment);
    ocr.start(tesseract(), {path, u"stdout"_s, u"-l"_s, u"ara+eng"_s, u"--psm"_s, u"4"_s, u"tsv"_s});
    if (!ocr.waitForFinished(120000))
        qFatal("tesseract did not finish");
    QList<OcrLine> lines;
    QString key;
    for (const QString &row : QString::fromUtf8(ocr.readAllStandardOutput()).split(u'\n')) {
        const QStringList cells = row.split(u'\t');
        if (cells.size() < 12 || cells[0] != u"5" || cells[11].trimmed().isEmpty())
            continue;
        const QString line = cells[2] + u'.' + cells[3] + u'.' + cells[4];
        if (line != key) {
            lines << OcrLine{};
            key = line;
        }
        lines.last().words << words(cells[11]);
        lines.last().box |= QRect(cells[6].toInt(), cells[7].toInt(), cells[8].toInt(), cells[9].toInt());
    }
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

const char *languageName(ReceiptLanguage language)
{
    switch (language) {
    case ReceiptLanguage::English:
        return "en";
    case ReceiptLanguage::Arabic:
        return "ar";
    case ReceiptLanguage::ArabicEnglish:
        break;
    }
    return "ar+en";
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
                QTest::addRow("%s, %d mm", languageName(language), rollMm) << language << rollMm;
    }

    // Every line's words, in order, where OCR reads them; the image is the
    // roll's dot width, in bands a printer takes, ending with a cut.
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

        const QString missing = ocrMissing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        const QStringList expected = expectedLines(language, layout.narrow());
        const QList<Found> found = foundInOrder(expected, readBack(image), language == ReceiptLanguage::English);
        Found read;
        Found printed;
        QStringList notFound;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QStringList want = words(expected[i]);
            const auto arabicWords = int(std::count_if(want.begin(), want.end(), isArabic));
            printed.arabic += arabicWords;
            printed.other += int(want.size()) - arabicWords;
            read.arabic += found[i].arabic;
            read.other += found[i].other;
            if (found[i].total() < want.size())
                notFound << QStringLiteral("%1 (%2 of %3)").arg(expected[i]).arg(found[i].total()).arg(want.size());
        }
        m_table << QStringLiteral("| %1 | %2 mm | %3 of %4 | %5 of %6 | %7 of %8 |")
                       .arg(QString::fromLatin1(languageName(language)))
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
        QVERIFY2(read.arabic >= printed.arabic * 9 / 10, qPrintable(why));
        QVERIFY2(read.other >= printed.other * 9 / 10, qPrintable(why));
    }
};

QTEST_MAIN(TestReceiptImage)
#include "tst_receiptimage.moc"

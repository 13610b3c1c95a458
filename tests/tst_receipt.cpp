// The printed receipt end to end: rendered offscreen by the printing library
// (loaded on demand), read back with pdftotext/pdfinfo: its lines, totals and
// escaped texts, its 52 mm page, the locked-down renderer, the pages painted
// onto a printer, and "Print to file" through the system print dialog.
#include "ocr.h"
#include "testenv.h"
#include "app/myapp.h"
#include "model/orders/order.h"
#include "networking/installation.h"
#include "view/invoice/html.h"
#include "view/invoice/invoicepage.h"
#include "model/printing/receiptprinterloader.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTimer>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A product name that is itself markup. Rendered as HTML it would become an image whose error
// handler runs script, so it has to come out of the receipt as plain characters.
const QString kInjected = QStringLiteral("<img src=x onerror=alert(1)>");

// The totals add up from the lines: gross 10.00 + 6.50 + 10.00 = 26.50, VAT 0.50 + 0.33 + 0.50 =
// 1.33, net 26.50 + 1.33 = 27.83. The amounts belong to the whole line, so the quantity of 2 does
// not multiply them again. Change one figure and the texts expected in the tests change with it.
Order sampleOrder()
{
    Order order;
    order.ticketNumber = 15;
    order.invoiceNumber = QStringLiteral("INV-0042");
    order.invoiceDate = QStringLiteral("2024-05-01");
    order.paymentStatus = QStringLiteral("Paid");
    order.deliveryStatus = QStringLiteral("Delivered");
    order.discount = QStringLiteral("0.00");
    order.payType = QStringLiteral("Cash");
    order.grossTotal = QStringLiteral("26.50");
    order.vatAmount = QStringLiteral("1.33");
    order.netTotal = QStringLiteral("27.83");
    order.lines = {
        OrderProduct{1, QStringLiteral("Falafel Wrap"), 2, QStringLiteral("10.00"), QStringLiteral("0.50"),
                     QStringLiteral("10.50")},
        OrderProduct{2, kInjected, 1, QStringLiteral("6.50"), QStringLiteral("0.33"), QStringLiteral("6.83")},
        OrderProduct{3, QStringLiteral("Lunch Combo"), 1, QStringLiteral("10.00"), QStringLiteral("0.50"),
                     QStringLiteral("10.50")}};
    return order;
}

// The outlet settings the receipt reads, and a logo served by the fake.
void storeOutlet(TestEnv &env)
{
    env.storeCompany();
    // The stored path and the route scripted on the fake below must stay the same text, and the
    // tests look for this path again among the recorded requests.
    env.store(QStringLiteral("logo"), QStringLiteral("/media/logo.png"));
    env.store(QStringLiteral("outletname"), QStringLiteral("Tarvik Grill"));
    env.store(QStringLiteral("outletaddress"), QStringLiteral("Marina Walk 7"));
    env.store(QStringLiteral("footer"), QStringLiteral("See you soon"));
    env.backend().on(QStringLiteral("GET"), QStringLiteral("/media/logo.png"), FakeResponse::png(Qt::darkMagenta, 48));
}

// Waits up to 30 seconds for the program to end. A missing program, a timeout or a non-zero exit
// code gives a warning and whatever was written to standard output, possibly nothing, so a
// caller's check on the text fails with the reason in the log.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << program << "failed:" << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The -layout option keeps the cells of a table row on one line, which the checks on name,
// quantity and amount rely on; the final "-" sends the text to standard output, where run()
// collects it.
QString pdfText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// Zero means that the figure was not found in pdfinfo's output, so a file that could not be read
// fails the comparisons of count and size.
struct PdfPages
{
    int count = 0;
    double widthMm = 0;
    double heightMm = 0;
};

PdfPages pdfPages(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    PdfPages pages;
    const auto count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (count.hasMatch())
        pages.count = count.captured(1).toInt();
    if (size.hasMatch()) {
        // PDF sizes are in points, 72 to the inch of 25.4 mm: a page 147.4 points wide gives 147.4
        // * 25.4 / 72 = 52.0 mm. The tests allow 0.3 mm for rounding on the way.
        pages.widthMm = size.captured(1).toDouble() * 25.4 / 72.0;
        pages.heightMm = size.captured(2).toDouble() * 25.4 / 72.0;
    }
    return pages;
}

// The file object is destroyed on return, which closes the file and writes out its buffer before
// an external program opens the path. The path is good for as long as the caller keeps the
// temporary directory.
QString save(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Text with runs of white space made single spaces, for matching across columns.
QString flat(const QString &text)
{
    // A table row such as "Falafel Wrap     2     10.50" becomes "Falafel Wrap 2 10.50", however
    // wide the columns were laid out.
    return text.simplified();
}

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the remaining tests, which is why they use the instance
    // without checking it for null.
    void initTestCase() { QVERIFY2(ReceiptPrinterLoader::instance(), "the receipt printing library must load"); }

    void renderedReceiptShowsLinesAndTotals()
    {
        TestEnv env;
        storeOutlet(env);
        const QString document = TestEnv::wait(html::invoiceGenerator(sampleOrder()));
        const QUrl logo = TestEnv::wait(html::logoUrl());
        ReceiptPrinter *printer = ReceiptPrinterLoader::instance();

        const QPageLayout layout = TestEnv::wait(
            [&]() -> QCoro::Task<QPageLayout> { co_return co_await printer->receiptLayout(document, logo, 52); }());
        QCOMPARE(layout.pageSize().size(QPageSize::Millimeter).width(), 52.0);
        const QByteArray pdf = TestEnv::wait(
            [&]() -> QCoro::Task<QByteArray> { co_return co_await printer->renderPdf(document, logo, layout); }());
        QVERIFY(pdf.startsWith("%PDF"));

        QTemporaryDir dir;
        const QString path = save(dir, QStringLiteral("receipt.pdf"), pdf);
        const PdfPages pages = pdfPages(path);
        QCOMPARE(pages.count, 1); // the offered page is as long as the receipt
        QVERIFY2(qAbs(pages.widthMm - 52.0) < 0.3, qPrintable(QString::number(pages.widthMm)));

        const QString text = flat(pdfText(path));
        for (const QString &expected :
             {QStringLiteral("Tarvik Grill"), QStringLiteral("Marina Walk 7"), QStringLiteral("POS Invoice"),
              QStringLiteral("Inv.: INV-0042"), QStringLiteral("Tr. mode: Cash"),
              QStringLiteral("Falafel Wrap 2 10.50"), QStringLiteral("Lunch Combo 1 10.50"),
              QStringLiteral("Subtotal: 26.50 AED"), QStringLiteral("Discount: 0.00 AED"),
              QStringLiteral("Net total: 27.83 AED"), QStringLiteral("Total items: 3"), QStringLiteral("THANK YOU"),
              QStringLiteral("SEE YOU SOON")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in: ") + text));
        // The injected markup prints as text (wrapped in its narrow column:
        // compared in reading order, without white space).
        QString raw = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
        raw.remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(raw.contains(QStringLiteral("<imgsrc=xonerror=alert(1)>")), qPrintable(raw));
        QCOMPARE(env.backend().count(QStringLiteral("GET"), QStringLiteral("/media/logo.png")) >= 1, true);
    }

    // The receipt's language ("receiptLanguage") reaches the dialog road:
    // the page read back with OCR says the labels in the language, Arabic
    // right to left (each label's line ends at the right, its amount at the
    // left), the amounts still "26.50 AED".
    void renderedReceiptInArabic_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        const QStringList lines{QStringLiteral("Falafel Wrap 2 10.50"), QStringLiteral("Lunch Combo 1 10.50")};
        QTest::newRow("ar") << QStringLiteral("ar")
                            << QStringList{QStringLiteral("Tarvik Grill"), QStringLiteral("فاتورة نقطة البيع"),
                                           QStringLiteral("رقم الفاتورة: INV-0042"),
                                           QStringLiteral("التاريخ: 2024-05-01"), QStringLiteral("طريقة الدفع: نقدًا")}
                + lines
                + QStringList{QStringLiteral("المجموع الفرعي: 26.50 AED"),
                              QStringLiteral("ضريبة القيمة المضافة: 1.33 AED"),
                              QStringLiteral("الإجمالي الصافي: 27.83 AED"),
                              QStringLiteral("عدد الأصناف: 3"),
                              QStringLiteral("شكرًا لكم"),
                              QStringLiteral("SEE YOU SOON")};
        QTest::newRow("ar+en") << QStringLiteral("ar+en")
                               << QStringList{QStringLiteral("Tarvik Grill"), QStringLiteral("فاتورة نقطة البيع"),
                                              QStringLiteral("POS Invoice"),
                                              QStringLiteral("Inv.: INV-0042 رقم الفاتورة:"),
                                              QStringLiteral("Date: 2024-05-01 التاريخ:")}
                + lines
                + QStringList{QStringLiteral("Subtotal: 26.50 AED المجموع الفرعي:"),
                              QStringLiteral("Net total: 27.83 AED الإجمالي الصافي:"),
                              QStringLiteral("Total items: 3 عدد الأصناف:"),
                              QStringLiteral("شكرًا لكم"),
                              QStringLiteral("THANK YOU"),
                              QStringLiteral("SEE YOU SOON")};
    }

    void renderedReceiptInArabic()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        const QString missing = Ocr::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        TestEnv env;
        storeOutlet(env);
        const Installation original = Installation::current();
        const auto restore = qScopeGuard([&] { Installation::setCurrent(original); });
        Installation installation = original;
        installation.receiptLanguage = language;
        installation.receiptRollMm = 80;
        Installation::setCurrent(installation);
        const QString document = TestEnv::wait(html::invoiceGenerator(sampleOrder()));
        const QUrl logo = TestEnv::wait(html::logoUrl());
        ReceiptPrinter *printer = ReceiptPrinterLoader::instance();
        const QPageLayout layout = TestEnv::wait(
            [&]() -> QCoro::Task<QPageLayout> { co_return co_await printer->receiptLayout(document, logo, 80); }());
        const QByteArray pdf = TestEnv::wait(
            [&]() -> QCoro::Task<QByteArray> { co_return co_await printer->renderPdf(document, logo, layout); }());
        QTemporaryDir dir;
        const QString path = save(dir, QStringLiteral("receipt.pdf"), pdf);
        // The page as a receipt printer's dots (203 dpi).
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("203"), QStringLiteral("-gray"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        const QList<Ocr::Line> lines = Ocr::read(page);
        const QList<Ocr::Found> found = Ocr::foundInOrder(expected, lines, false);
        Ocr::Found read;
        Ocr::Found printed;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            read += found[i];
            printed += Ocr::count(expected[i]);
        }
        qInfo("HTML receipt in %s, 80 mm: %d of %d words read back", qPrintable(language), read.total(),
              printed.total());
        QVERIFY2(read.arabic * 100 >= printed.arabic * 85, qPrintable(QString::number(read.arabic)));
        QVERIFY2(read.other * 100 >= printed.other * 90, qPrintable(QString::number(read.other)));
        if (language != u"ar")
            return;
        // Right to left: the summary's labels at the right, amounts at the left.
        int rows = 0;
        for (const Ocr::Line &line : lines) {
            const qsizetype label = line.words.indexOf(Ocr::words(QStringLiteral("المجموع")).value(0));
            const qsizetype amount = line.words.indexOf(QStringLiteral("aed"));
            if (label < 0 || amount < 0)
                continue;
            ++rows;
            QVERIFY(line.boxes[label].right() > page.width() * 3 / 4);
            QVERIFY(line.boxes[amount].left() < page.width() / 3);
        }
        QCOMPARE(rows, 1);
    }

    // The installation's roll width ("receiptRollMm") sets the receipt's
    // column and the page offered first; a value that is no roll width
    // keeps the 52 mm roll.
    void rollWidthSetsThePage_data()
    {
        QTest::addColumn<QString>("setting"); // empty: key absent
        QTest::addColumn<int>("widthMm");
        QTest::newRow("default") << "" << 52;
        QTest::newRow("52 mm") << "52" << 52;
        QTest::newRow("58 mm") << "58" << 58;
        QTest::newRow("80 mm") << "80" << 80;
        QTest::newRow("no roll width") << "60" << 52;
        QTest::newRow("not a number") << "wide" << 52;
    }
    // Takes the width from the settings file to the finished page and checks it at each stage: the
    // parsed setting, the style sheet, the offered layout and the PDF. The first check that fails
    // tells which stage lost the width.
    void rollWidthSetsThePage()
    {
        QFETCH(QString, setting);
        QFETCH(int, widthMm);
        TestEnv env;
        storeOutlet(env);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("tarvik.ini"));
        {
            // The inner block closes the file, so the settings are on disk before
            // Installation::fromFile reads them.
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[installation]\n");
            if (!setting.isEmpty())
                file.write("receiptRollMm=" + setting.toUtf8() + "\n");
        }
        const Installation original = Installation::current();
        // The current installation is shared by the whole process. The guard puts it back also
        // when a failed check returns early, so that the next row or test does not inherit this
        // width.
        const auto restore = qScopeGuard([&] { Installation::setCurrent(original); });
        Installation installation = original;
        // Takes the roll width alone from the file; the other settings stay as they were, since
        // this file does not contain them.
        installation.receiptRollMm = Installation::fromFile(ini).receiptRollMm;
        Installation::setCurrent(installation);
        QCOMPARE(installation.receiptRollMm, widthMm);

        const QString document = TestEnv::wait(html::invoiceGenerator(sampleOrder()));
        // Matches the generated style rule character by character, for example ".wrapper { width:
        // 58mm;", so a change of spacing in that rule has to be repeated here.
        QVERIFY(document.contains(QStringLiteral(".wrapper { width: %1mm;").arg(widthMm)));
        const QUrl logo = TestEnv::wait(html::logoUrl());
        ReceiptPrinter *printer = ReceiptPrinterLoader::instance();
        const QPageLayout layout = TestEnv::wait([&]() -> QCoro::Task<QPageLayout> {
            co_return co_await printer->receiptLayout(document, logo, installation.receiptRollMm);
        }());
        QCOMPARE(layout.pageSize().size(QPageSize::Millimeter).width(), double(widthMm));
        const QByteArray pdf = TestEnv::wait(
            [&]() -> QCoro::Task<QByteArray> { co_return co_await printer->renderPdf(document, logo, layout); }());
        const PdfPages pages = pdfPages(save(dir, QStringLiteral("receipt.pdf"), pdf));
        QCOMPARE(pages.count, 1);
        QVERIFY2(qAbs(pages.widthMm - widthMm) < 0.3, qPrintable(QString::number(pages.widthMm)));
    }

    // The document tries each route out: a style sheet, a second image, a frame, a script and an
    // error handler. The text of the PDF shows whether script ran, and the requests recorded by
    // the fake show what was loaded.
    void rendererRunsNoScriptAndLoadsOnlyTheLogo()
    {
        TestEnv env;
        storeOutlet(env);
        const QString base = env.backend().baseUrl();
        env.backend().on(QStringLiteral("GET"), QStringLiteral("/tracker.png"), FakeResponse::png(Qt::darkMagenta, 48));
        const QString document =
            QStringLiteral("<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"%1/style.css\"></head><body>"
                           "<p id=\"p\">STATIC TEXT</p>"
                           "<img src=\"%1/media/logo.png\"><img src=\"%1/tracker.png\">"
                           "<iframe src=\"%1/frame.html\"></iframe>"
                           "<script>document.getElementById('p').textContent = 'SCRIPT RAN';</script>"
                           "<img src=\"x\" onerror=\"document.body.textContent = 'HANDLER RAN'\">"
                           "</body></html>")
                .arg(base);
        const QUrl logo(base + QStringLiteral("/media/logo.png"));
        ReceiptPrinter *printer = ReceiptPrinterLoader::instance();
        // The page size does not matter to this test, so a fixed one is used and the measuring
        // step is left out.
        const QPageLayout layout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF());
        const QByteArray pdf = TestEnv::wait(
            [&]() -> QCoro::Task<QByteArray> { co_return co_await printer->renderPdf(document, logo, layout); }());
        QTemporaryDir dir;
        const QString text = pdfText(save(dir, QStringLiteral("locked.pdf"), pdf));
        // Must come with the check below: an empty page would also contain no "RAN".
        QVERIFY2(text.contains(QStringLiteral("STATIC TEXT")), qPrintable(text));
        // Both the script and the error handler would write a text ending in "RAN", so one search
        // covers the two.
        QVERIFY(!text.contains(QStringLiteral("RAN")));
        QStringList paths;
        for (const RecordedRequest &request : env.backend().requests())
            paths << request.path;
        QCOMPARE(paths.filter(QStringLiteral("/media/logo.png")).isEmpty(), false);
        // Removes all the logo's requests, however many there were; whatever is left is something
        // the renderer should not have asked for, and is named in the failure message.
        paths.removeAll(QStringLiteral("/media/logo.png"));
        QVERIFY2(paths.isEmpty(), qPrintable(paths.join(u' ')));
    }

    // Here the printer decides the page, not the measured receipt: print() paints onto a QPrinter
    // that writes a PDF, and the page must keep the printer's own 52 by 150 mm.
    void pagesArePaintedOntoThePrinter()
    {
        TestEnv env;
        storeOutlet(env);
        const QString document = TestEnv::wait(html::invoiceGenerator(sampleOrder()));
        const QUrl logo = TestEnv::wait(html::logoUrl());
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("painted.pdf")));
        // ExactMatch stops Qt from replacing the size with a standard paper size close to it.
        printer.setPageSize(
            QPageSize(QSizeF(52, 150), QPageSize::Millimeter, QStringLiteral("Receipt"), QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF());
        const bool printed = TestEnv::wait([&]() -> QCoro::Task<bool> {
            co_return co_await ReceiptPrinterLoader::instance()->print(document, logo, &printer);
        }());
        QVERIFY(printed);
        const PdfPages pages = pdfPages(printer.outputFileName());
        QCOMPARE(pages.count, 1);
        QVERIFY2(qAbs(pages.widthMm - 52.0) < 0.3, qPrintable(QString::number(pages.widthMm)));
        QVERIFY2(qAbs(pages.heightMm - 150.0) < 0.3, qPrintable(QString::number(pages.heightMm)));
        // The page is a picture of the rendered receipt.
        const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), printer.outputFileName()});
        // The list from pdfimages starts with two heading lines, followed by one line for each
        // image, so three line ends mean at least one picture.
        QVERIFY2(images.count(u'\n') >= 3, qPrintable(images));
    }

    // Calls printReceipt() directly and plays the user in the dialog it opens. The coroutine hands
    // control back while the dialog is up, so the test can fill in the dialog and then wait for
    // the result.
    void printButtonPrintsToFileThroughTheDialog()
    {
        TestEnv env;
        storeOutlet(env);
        MyApp app;
        InvoicePage page(app, sampleOrder());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));

        // Empty while the coroutine is still running; afterwards it holds the result, so a receipt
        // not printed (false) differs from one not finished.
        std::optional<bool> printed;
        // The lambda is a named variable because the coroutine reads its captures after it has
        // been suspended; a temporary would be gone by then.
        auto body = [&]() -> QCoro::Task<> { printed = co_await page.printReceipt(); };
        auto printing = body();

        QPrintDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = findDialog()) != nullptr, 60000);
        // "Print to File (PDF)", into our file.
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        // The object names of these fields come from Qt's own print dialog, not from this program,
        // so each is checked before use.
        QVERIFY(printers);
        printers->setCurrentIndex(printers->count() - 1);
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(fileName);
        fileName->setText(path);
        dialog->accept();

        QTRY_VERIFY_WITH_TIMEOUT(printed.has_value(), 60000);
        QVERIFY(*printed);
        const PdfPages pages = pdfPages(path);
        QCOMPARE(pages.count, 1);
        QVERIFY2(qAbs(pages.widthMm - 52.0) < 0.3, qPrintable(QString::number(pages.widthMm)));
        const QString text = flat(pdfText(path));
        QVERIFY2(text.contains(QStringLiteral("Inv.: INV-0042")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Total items: 3")), qPrintable(text));
    }

    // The dialog's page set-up ("Properties") offers the roll, not the
    // locale's paper; accepted there, the receipt prints on the roll.
    void pageSetupOffersTheRoll_data()
    {
        QTest::addColumn<int>("widthMm");
        QTest::newRow("52 mm") << 52;
        QTest::newRow("58 mm") << 58;
        QTest::newRow("80 mm") << 80;
    }
    // Sets the width directly, without a settings file, then opens the page set-up from the print
    // dialog, reads what it offers, accepts both dialogs and measures the printed page.
    void pageSetupOffersTheRoll()
    {
        QFETCH(int, widthMm);
        TestEnv env;
        storeOutlet(env);
        const Installation original = Installation::current();
        const auto restore = qScopeGuard([&] { Installation::setCurrent(original); });
        Installation installation = original;
        installation.receiptRollMm = widthMm;
        Installation::setCurrent(installation);
        MyApp app;
        InvoicePage page(app, sampleOrder());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));

        std::optional<bool> printed;
        auto body = [&]() -> QCoro::Task<> { printed = co_await page.printReceipt(); };
        auto printing = body();
        QPrintDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = findDialog()) != nullptr, 60000);
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        printers->setCurrentIndex(printers->count() - 1);
        dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(path);

        // The page set-up runs its own modal loop: it is read and accepted
        // from a timer inside that loop.
        QString offered;
        double offeredWidth = 0;
        QTimer watcher;
        watcher.setInterval(20);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (QDialog *setup : dialog->findChildren<QDialog *>()) {
                // The set-up dialog may exist before it is shown, so hidden dialogs are passed
                // over until a later tick.
                if (!setup->isVisible())
                    continue;
                // An entry with no data attached is the custom size. A standard paper size would
                // give its own name here and fail the comparison with "custom" below.
                if (auto *sizes = setup->findChild<QComboBox *>(QStringLiteral("pageSizeCombo")))
                    offered = sizes->currentData().isValid() ? sizes->currentText() : QStringLiteral("custom");
                if (auto *width = setup->findChild<QDoubleSpinBox *>(QStringLiteral("pageWidth")))
                    offeredWidth = width->value();
                // Accepting ends the modal loop, so the size and width have to be read first.
                setup->accept();
            }
        });
        watcher.start();
        auto *properties = dialog->findChild<QAbstractButton *>(QStringLiteral("properties"));
        QVERIFY(properties);
        // The click does not return until the set-up closes. Posted to the event loop, it runs
        // inside the wait below, and the watcher can answer the set-up from there.
        QTimer::singleShot(0, properties, &QAbstractButton::click);
        QTRY_VERIFY_WITH_TIMEOUT(!offered.isEmpty(), 30000);
        // The watcher looks through the print dialog on each tick, so it is stopped before that
        // dialog is accepted and may go away.
        watcher.stop();
        QCOMPARE(offered, QStringLiteral("custom"));
        QCOMPARE(offeredWidth, double(widthMm));

        dialog->accept();
        QTRY_VERIFY_WITH_TIMEOUT(printed.has_value(), 60000);
        QVERIFY(*printed);
        const PdfPages pages = pdfPages(path);
        QVERIFY2(qAbs(pages.widthMm - widthMm) < 0.3, qPrintable(QString::number(pages.widthMm)));
    }

    void cancelledDialogPrintsNothing()
    {
        TestEnv env;
        storeOutlet(env);
        MyApp app;
        InvoicePage page(app, sampleOrder());
        std::optional<bool> printed;
        auto body = [&]() -> QCoro::Task<> { printed = co_await page.printReceipt(); };
        auto printing = body();
        QPrintDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = findDialog()) != nullptr, 60000);
        // Rejecting must still let the coroutine finish, with false as its result, and not leave
        // it waiting.
        dialog->reject();
        QTRY_VERIFY_WITH_TIMEOUT(printed.has_value(), 60000);
        QCOMPARE(*printed, false);
    }

private:
    // Returns null until a print dialog is on the screen, so the tests can call it again and again
    // while they wait. Hidden dialogs do not count, as they are not ready to be filled in.
    static QPrintDialog *findDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QPrintDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
};

// Written out in place of QTEST_MAIN because the attribute has to be set before the application
// object is created.
int main(int argc, char *argv[])
{
    // As in the client: Qt WebEngine, loaded later for printing, shares GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TestReceipt test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_receipt.moc"

// A receipt on the till's receipt printer, from "order placed" (the moment
// placement has answered and the receipt starts) to the last byte taken by
// a printer on 127.0.0.1 (the virtual printer, on a thread of its own): the
// outlet settings read, the ESC/POS receipt built, the printer's status
// asked and answered, the receipt written.
//
// Floor: the same status question and the same bytes, the plainest way: a
// plain socket connects to the same printer, writes DLE EOT 1, 2 and 4,
// reads the three answers, then writes the receipt, until the printer has it
// all. The floor without the status question (what this benchmark once
// measured against) is printed beside it for the record.
//
// Beside it, for the record: the dialog road's work before the dialog opens
// on a till without a receipt printer (the HTML receipt rendered to PDF by
// Qt WebEngine), measured in the same run.
#include "benchutil.h"
#include "possupport.h"
#include "printerthread.h"

#include "model/printing/escposreceipt.h"
#include "model/printing/printerqueue.h"
#include "model/printing/receiptprinting.h"
#include "view/invoice/html.h"
#include "model/printing/receiptprinterloader.h"

#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QLoggingCategory>
#include <QThread>
#include <atomic>

namespace {

constexpr int kRuns = 21;
constexpr int kPdfRuns = 5;

PaymentDetails payment()
{
    PaymentDetails details;
    details.cashAmount = QStringLiteral("100");
    details.payType = QStringLiteral("Cash");
    details.discountType = QStringLiteral("DISCOUNT_BY_PERCENTAGE");
    details.subtotal = 125.5;
    details.total = 131.78;
    details.totalTax = 6.28;
    details.discountedAmount = 0.0;
    return details;
}

// A busy table's order: twelve lines, some with long names.
QList<CartProduct> cart()
{
    QList<CartProduct> lines;
    for (int i = 1; i <= 12; ++i) {
        CartProduct line;
        line.productId = i;
        line.name = i % 3 ? QStringLiteral("Mixed grill platter %1").arg(i)
                          : QStringLiteral("Crème brûlée with seasonal berries and pistachio %1").arg(i);
        line.price = QStringLiteral("%1.50").arg(i);
        line.count = 1 + i % 3;
        lines << line;
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.debug=false\nqt.*=false"));
    QTemporaryDir dir;
    PosBench::useDataDir(dir);
    PosBench::run([]() -> QCoro::Task<> {
        co_await OfflineData::addOfflineData(QStringLiteral("outletname"), QStringLiteral("Tarvik Demo Bistro"));
        co_await OfflineData::addOfflineData(QStringLiteral("outletaddress"), QStringLiteral("12 Harbour Road, Dubai"));
        co_await OfflineData::addOfflineData(QStringLiteral("footer"), QStringLiteral("See you soon"));
    }());

    PrinterThread printer;
    Installation installation = Installation::current();
    installation.receiptPrinter = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port);
    installation.receiptRollMm = 80;
    installation.printAfterPay = true;
    Installation::setCurrent(installation);

    const PaymentDetails details = payment();
    const QList<CartProduct> lines = cart();
    const QString reference = QStringLiteral("2026-12-16 12:30:00.000");
    // What the printer gets: only the time in it differs from run to run,
    // never its length.
    const auto makeReceipt = [&] {
        return EscPos::receipt(ReceiptPrinting::placedOrder(details, lines, reference, QDateTime::currentDateTime()),
                               {QStringLiteral("Tarvik Demo Bistro"),
                                QStringLiteral("12 Harbour Road, Dubai"),
                                QStringLiteral("See you soon"),
                                {}},
                               {80, QStringLiteral("cp437"), 0});
    };
    const QByteArray bytes = makeReceipt();
    const auto job = [&] {
        const qint64 before = printer.taken.load();
        PosBench::run(ReceiptPrinting::instance()->afterPlacement(details, lines, reference));
        printer.waitFor(before + bytes.size());
    };
    const auto floor = [&] { printer.printPlainly(bytes); };
    const auto floorWithoutStatus = [&] { printer.printPlainly(bytes, false); };

    const std::vector<double> floorTimes = Bench::measure(kRuns, floor);
    const std::vector<double> jobTimes = Bench::measure(kRuns, job);
    const std::vector<double> oldFloorTimes = Bench::measure(kRuns, floorWithoutStatus);

    // The dialog road: HTML receipt to PDF (the dialog itself is not counted).
    ReceiptPrinter *renderer = ReceiptPrinterLoader::instance();
    if (renderer) {
        Order sample = ReceiptPrinting::placedOrder(details, lines, QStringLiteral("1"), QDateTime::currentDateTime());
        const auto pdf = [&] {
            PosBench::run([&]() -> QCoro::Task<> {
                const QString document = co_await html::invoiceGenerator(sample);
                const QUrl logo = co_await html::logoUrl();
                const QPageLayout layout = co_await renderer->receiptLayout(document, logo, 80);
                const QByteArray rendered = co_await renderer->renderPdf(document, logo, layout);
                if (rendered.isEmpty())
                    qFatal("the receipt did not render");
            }());
        };
        const std::vector<double> pdfTimes = Bench::measure(kPdfRuns, pdf);
        Bench::printDetails("html->pdf", pdfTimes);
        Bench::printMs("  dialog road (HTML receipt to PDF, before the dialog): ", Bench::median(pdfTimes), " ms\n");
    } else {
        std::printf("  dialog road: the receipt printing library was not found\n");
    }
    // Where the job's time goes beyond the floor, for the record: the
    // receipt built from the order, and the delivery without the status
    // question (connect, write, until the printer has it all).
    const auto build = [&] {
        const QByteArray built = makeReceipt();
        if (built.size() != bytes.size())
            qFatal("the receipt changed its length");
    };
    const PrinterAddress address = PrinterAddress::parse(installation.receiptPrinter);
    const auto withoutStatus = [&] {
        const qint64 before = printer.taken.load();
        PosBench::run([&]() -> QCoro::Task<> {
            const PrinterLink::Receipt same = [&] { return bytes; };
            const PrinterLink::Job job{same, 0};
            const PrinterLink::Options unasked{false, PrinterBounds{}};
            const PrinterState state = co_await PrinterQueue::of(address).deliver(job, unasked);
            if (state != PrinterState::Ready)
                qFatal("the printer did not take the receipt");
        }());
        printer.waitFor(before + bytes.size());
    };
    Bench::printMs("  floor without the status question (the old floor): ", Bench::median(oldFloorTimes), " ms\n");
    Bench::printMs("  receipt built: ", Bench::median(Bench::measure(kRuns, build)), " ms\n");
    Bench::printMs("  delivered without the status question: ", Bench::median(Bench::measure(kRuns, withoutStatus)),
                   " ms\n");
    std::printf("  receipt: %lld bytes, 80 mm, 12 lines\n", static_cast<long long>(bytes.size()));
    Bench::summary("receipt_print", jobTimes, floorTimes);
    return 0;
}

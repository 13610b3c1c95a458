// An Arabic receipt on the till's receipt printer, printed as an image:
// from "order placed" (the moment placement has answered and the receipt
// starts) to the last byte taken by a printer on 127.0.0.1 (the virtual
// printer, on a thread of its own): the outlet settings read, the receipt's
// data built, the image drawn on the thread pool and cut into bands, the
// printer's status asked and answered, the receipt written.
//
// Floor: the same status question asked and the same bytes written to the
// same printer, the plainest way: a fresh socket, the status request, its
// three answer bytes, the receipt, until the printer has it all.
//
// Beside it, for the record: the time to draw the receipt (data to ESC/POS
// bytes) for each roll width and language, on one thread.
#include "benchutil.h"
#include "possupport.h"
#include "printerthread.h"

#include "model/printing/escposreceipt.h"
#include "model/printing/printerqueue.h"
#include "model/printing/receiptprinting.h"
#include "utils/clock.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QThread>
#include <atomic>

namespace {

constexpr int kRuns = 21;
constexpr int kDrawRuns = 11;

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

// A busy table's order: twelve lines, Arabic names and English, some long.
QList<CartProduct> cart()
{
    const QStringList names{QStringLiteral("شاورما دجاج"), QStringLiteral("Mixed grill platter"),
                            QStringLiteral("فتوش بدبس الرمان مع خبز محمص وزيت زيتون"), QStringLiteral("Karak شاي كرك")};
    QList<CartProduct> lines;
    for (int i = 1; i <= 12; ++i) {
        CartProduct line;
        line.productId = i;
        line.name = names[i % names.size()] + QStringLiteral(" %1").arg(i);
        line.price = QStringLiteral("%1.50").arg(i);
        line.count = 1 + i % 3;
        lines << line;
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.debug=false\nqt.*=false"));
    QTemporaryDir dir;
    PosBench::useDataDir(dir);
    const ReceiptOutlet shop{QStringLiteral("مطعم طارفيك التجريبي"),
                             QStringLiteral("12 Harbour Road, Dubai"),
                             QStringLiteral("See you soon"),
                             {}};
    PosBench::run([&shop]() -> QCoro::Task<> {
        co_await OfflineData::addOfflineData(QStringLiteral("outletname"), shop.name);
        co_await OfflineData::addOfflineData(QStringLiteral("outletaddress"), shop.address);
        co_await OfflineData::addOfflineData(QStringLiteral("footer"), shop.footer);
    }());
    // The receipt says the time: one fixed moment, so that every run
    // prints the same bytes.
    const QDateTime placedAt = QDateTime::currentDateTime();
    Clock::setForTesting([placedAt] { return placedAt; });

    PrinterThread printer;
    Installation installation = Installation::current();
    installation.receiptPrinter = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port);
    installation.receiptRollMm = 80;
    installation.receiptLanguage = QStringLiteral("ar");
    installation.printAfterPay = true;
    Installation::setCurrent(installation);

    const PaymentDetails details = payment();
    const QList<CartProduct> lines = cart();
    const QString reference = QStringLiteral("2026-12-16 12:30:00.000");
    const Order order = ReceiptPrinting::placedOrder(details, lines, reference, placedAt);
    const ReceiptFormat layout = ReceiptPrinting::format(false);
    const QByteArray bytes = EscPos::receipt(order, shop, layout);
    if (!EscPos::printsImage(ReceiptData::build(order, shop, layout.language), layout))
        qFatal("the Arabic receipt did not print as an image");

    const auto job = [&] {
        const qint64 before = printer.taken.load();
        PosBench::run(ReceiptPrinting::instance()->afterPlacement(details, lines, reference));
        printer.waitFor(before + bytes.size());
    };
    const auto floor = [&] { printer.printPlainly(bytes); };

    const std::vector<double> floorTimes = Bench::measure(kRuns, floor);
    const std::vector<double> jobTimes = Bench::measure(kRuns, job);
    if (printer.printer->received().right(bytes.size()) != bytes)
        qFatal("the printer did not get the receipt the floor wrote");

    // The drawing, data to bytes, per roll width and language.
    for (const ReceiptLanguage language :
         {ReceiptLanguage::English, ReceiptLanguage::Arabic, ReceiptLanguage::ArabicEnglish}) {
        const ReceiptData data = ReceiptData::build(order, shop, language);
        for (const int rollMm : {52, 58, 80}) {
            const ReceiptFormat format{rollMm, QStringLiteral("cp437"), 0, language, ReceiptRaster::On};
            qsizetype size = 0;
            const double ms =
                Bench::median(Bench::measure(kDrawRuns, [&] { size = EscPos::image(data, format).size(); }));
            std::printf("  drawn, %s, %d mm (%d dots): ", qPrintable(ReceiptLanguages::name(language)), rollMm,
                        format.dots());
            Bench::printMs("", ms, "");
            std::printf(" ms, %lld bytes\n", static_cast<long long>(size));
        }
    }
    // Where the job's time goes beyond the floor: the drawing (on the
    // thread pool in the job), and the drawn receipt delivered by the wire
    // alone, the status question included.
    const PrinterAddress address = PrinterAddress::parse(installation.receiptPrinter);
    const auto delivered = [&] {
        const qint64 before = printer.taken.load();
        PosBench::run([&]() -> QCoro::Task<> {
            const PrinterLink::Receipt same = [&] { return bytes; };
            const PrinterLink::Job job{same, 0};
            const PrinterLink::Options asking{true, PrinterBounds{}};
            const PrinterState state = co_await PrinterQueue::of(address).deliver(job, asking);
            if (state != PrinterState::Ready)
                qFatal("the printer did not take the receipt");
        }());
        printer.waitFor(before + bytes.size());
    };
    Bench::printMs("  drawn receipt delivered (status question, then the bytes): ",
                   Bench::median(Bench::measure(kRuns, delivered)), " ms\n");
    std::printf("  receipt: %lld bytes, 80 mm, Arabic, 12 lines, as an image\n", static_cast<long long>(bytes.size()));
    Bench::summary("receipt_print_raster", jobTimes, floorTimes);
    return 0;
}

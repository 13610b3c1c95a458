#include "tillprinting.h"
#include "printerqueue.h"
#include "receiptprinterloader.h"
#include "receiptprinting.h"
#include "tillreceipt.h"
#include "model/offthread.h"
#include "networking/installation.h"
#include "utils/log.h"
#include "utils/notices.h"

#include <QCoro/QCoroFuture>

namespace TillPrinting {

namespace {

// The receipt printer's roll, code page and receiptRaster. The drawer
// pulse goes beside the report, never inside it (see PrinterLink::Job): it
// opens the drawer also when the paper is out.
ReceiptFormat format()
{
    return ReceiptPrinting::format(false);
}

// The printout's bytes; one drawn as an image is drawn on the thread pool,
// never on the screen's.
QCoro::Task<QByteArray> printout(QList<ReportRow> rows)
{
    const ReceiptFormat layout = format();
    if (!TillReceipt::printsImage(rows, layout))
        co_return TillReceipt::text(rows, layout);
    const auto draw = [rows, layout] { return TillReceipt::image(rows, layout); };
    co_return co_await OffThread::run(draw);
}

PrinterLink::Options options()
{
    const Installation &installation = Installation::current();
    const PrinterBounds bounds{installation.connectTimeoutMs, installation.idleTimeoutMs,
                               std::min(3000, installation.connectTimeoutMs)};
    return {installation.receiptStatus, bounds};
}

// The bytes to the receipt printer, in its turn, asked its state first
// (unless receiptStatus is off); a state other than Ready is told to the
// cashier. 'drawerPin' opens the drawer with it.
QCoro::Task<bool> send(QByteArray bytes, QString what, int drawerPin = 0)
{
    const PrinterAddress address = PrinterAddress::parse(Installation::current().receiptPrinter);
    const PrinterLink::Job job{[bytes] { return bytes; }, drawerPin};
    const PrinterState state = co_await PrinterQueue::of(address).deliver(job, options());
    if (state == PrinterState::Ready) {
        qCInfo(lcTarvik).noquote() << what << "printed," << bytes.size() << "bytes";
        co_return true;
    }
    qCWarning(lcTarvik).noquote() << what << "not printed:" << ReceiptPrinting::problemText(state);
    Notices::post(ReceiptPrinting::problemText(state));
    co_return false;
}

} // namespace

QCoro::Task<bool> printReport(QList<ReportRow> rows, QString jobName)
{
    if (ReceiptPrinting::direct()) {
        const QByteArray bytes = co_await printout(rows);
        co_return co_await send(bytes, jobName);
    }
    ReceiptPrinter *printer = ReceiptPrinterLoader::instance();
    if (!printer)
        co_return false;
    const int rollMm = Installation::current().receiptRollMm;
    const bool printed = co_await printer->printWithDialog(TillReceipt::html(rows, rollMm), QUrl(), jobName, rollMm);
    qCInfo(lcTarvik).noquote() << jobName << (printed ? "printed" : "not printed");
    co_return printed;
}

QCoro::Task<> cashSlip(CashMove move)
{
    if (!ReceiptPrinting::direct())
        co_return;
    if (move.kind == CashKind::NoSale) {
        co_await ReceiptPrinting::instance()->openDrawer();
        co_return;
    }
    const QList<ReportRow> slip = TillReceipt::slipRows(move, Installation::current().tillName);
    const QByteArray bytes = co_await printout(slip);
    co_await send(bytes, QStringLiteral("cash slip"), Installation::current().cashDrawer);
}

} // namespace TillPrinting

#include "tillprinting.h"
#include "printerqueue.h"
#include "receiptprinterloader.h"
#include "receiptprinting.h"
#include "tillreceipt.h"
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

PrinterLink::Options options()
{
    const Installation &installation = Installation::current();
    const PrinterBounds bounds{installation.connectTimeoutMs, installation.idleTimeoutMs,
                               std::min(3000, installation.connectTimeoutMs)};
    return {installation.receiptStatus, bounds};
}

// The rows to the receipt printer, in its turn, asked its state first
// (unless receiptStatus is off); a state other than Ready is told to the
// cashier. 'drawerPin' opens the drawer with it. The printout is made (as
// text, or drawn as an image) on the printer's thread.
QCoro::Task<bool> send(QList<ReportRow> rows, QString what, int drawerPin = 0)
{
    const PrinterAddress address = PrinterAddress::parse(Installation::current().receiptPrinter);
    const ReceiptFormat layout = format();
    const PrinterLink::Job job{[rows, layout] { return TillReceipt::report(rows, layout); }, drawerPin};
    const PrinterState state = co_await PrinterQueue::of(address).deliver(job, options());
    if (state == PrinterState::Ready) {
        qCInfo(lcTarvik).noquote() << what << "printed";
        co_return true;
    }
    qCWarning(lcTarvik).noquote() << what << "not printed:" << ReceiptPrinting::problemText(state);
    Notices::post(ReceiptPrinting::problemText(state));
    co_return false;
}

} // namespace

QCoro::Task<bool> printReport(QList<ReportRow> rows, QString jobName)
{
    if (ReceiptPrinting::direct())
        co_return co_await send(rows, jobName);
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
    co_await send(slip, QStringLiteral("cash slip"), Installation::current().cashDrawer);
}

} // namespace TillPrinting

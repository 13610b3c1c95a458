#include "tillprinting.h"
#include "receiptprinterloader.h"
#include "receiptprinting.h"
#include "tillreceipt.h"
#include "networking/installation.h"
#include "utils/log.h"
#include "utils/notices.h"

#include <QCoro/QCoroFuture>

namespace TillPrinting {

namespace {

ReceiptFormat format(bool withDrawer)
{
    const Installation &installation = Installation::current();
    return {installation.receiptRollMm, installation.receiptCodePage, withDrawer ? installation.cashDrawer : 0};
}

PrinterBounds bounds()
{
    const Installation &installation = Installation::current();
    return {installation.connectTimeoutMs, installation.idleTimeoutMs, std::min(3000, installation.connectTimeoutMs)};
}

// The bytes to the receipt printer, asked its state first; a state other
// than Ready is told to the cashier.
QCoro::Task<bool> send(QByteArray bytes, QString what)
{
    const PrinterAddress address = PrinterAddress::parse(Installation::current().receiptPrinter);
    const PrinterLink::Receipt made = [bytes] { return bytes; };
    const PrinterState state = co_await PrinterLink::deliver(address, made, true, bounds());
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
    if (ReceiptPrinting::direct())
        co_return co_await send(TillReceipt::report(rows, format(false)), jobName);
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
    co_await send(TillReceipt::report(slip, format(true)), QStringLiteral("cash slip"));
}

} // namespace TillPrinting

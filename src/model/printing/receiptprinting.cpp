#include "receiptprinting.h"
#include "escposreceipt.h"
#include "printerqueue.h"
#include "receiptlogo.h"
#include "model/offthread.h"
#include "model/orders/placements.h"
#include "database/tilljournal.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "utils/numbertext.h"
#include "utils/tasks.h"

#include <QCoreApplication>

namespace {

PrinterLink::Options options()
{
    const Installation &installation = Installation::current();
    const PrinterBounds bounds{installation.connectTimeoutMs, installation.idleTimeoutMs,
                               std::min(3000, installation.connectTimeoutMs)};
    return {installation.receiptStatus, bounds};
}

PrinterAddress address()
{
    return PrinterAddress::parse(Installation::current().receiptPrinter);
}

QCoro::Task<ReceiptOutlet> outlet()
{
    ReceiptOutlet result;
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    const QString logo = co_await OfflineData::getOfflineData(PrefKey::logo);
    result.name = co_await OfflineData::getOfflineData(PrefKey::outletName);
    result.address = co_await OfflineData::getOfflineData(PrefKey::outletAddress);
    result.footer = co_await OfflineData::getOfflineData(PrefKey::footer);
    const ReceiptFormat layout = ReceiptPrinting::format(false);
    if (!logo.isEmpty())
        result.logo = ReceiptLogo::cached(QUrl(Url::api() + url + logo), layout.dots());
    co_return result;
}

ReceiptRaster raster(const QString &setting)
{
    if (setting == u"on")
        return ReceiptRaster::On;
    if (setting == u"off")
        return ReceiptRaster::Off;
    return ReceiptRaster::Auto;
}

} // namespace

ReceiptPrinting::ReceiptPrinting()
{
    connect(Placements::instance(), &Placements::placed, this, [this](const OrderAttempt &attempt) {
        const QString receipt = attempt.receiptNumber > 0
            ? TillJournal::receiptLabel(Installation::current().tillName, attempt.receiptNumber)
            : QString();
        Tasks::detach(afterPlacement(attempt.payment, attempt.cart, attempt.key, receipt), QStringLiteral("receipt"));
    });
}

ReceiptPrinting *ReceiptPrinting::instance()
{
    static auto *printing = new ReceiptPrinting;
    return printing;
}

bool ReceiptPrinting::direct()
{
    return address().kind != PrinterAddress::Kind::None;
}

void ReceiptPrinting::checkAtStart()
{
    static bool checked = false;
    if (std::exchange(checked, true))
        return;
    Tasks::detach(instance()->loadKept(), QStringLiteral("kept receipts"));
    if (address().kind == PrinterAddress::Kind::Cups)
        Tasks::detach(checkPrinter(), QStringLiteral("receipt printer check"));
}

QCoro::Task<> ReceiptPrinting::loadKept()
{
    QList<KeptReceipts::Kept> found;
    try {
        found = co_await KeptReceipts::load();
    } catch (const std::exception &error) {
        qCWarning(lcTarvik).noquote() << "the kept receipts cannot be read:" << error.what();
        co_return;
    }
    QList<KeptReceipts::Kept> unknown;
    for (const KeptReceipts::Kept &kept : std::as_const(found))
        if (!m_known.contains(kept.id))
            unknown << kept;
    if (unknown.isEmpty())
        co_return;
    qCInfo(lcTarvik) << unknown.size() << "receipts kept by the last run";
    for (const KeptReceipts::Kept &kept : std::as_const(unknown))
        m_known.insert(kept.id);
    // Older than anything kept since this run began.
    m_kept = unknown + m_kept;
    emit keptChanged();
}

QCoro::Task<PrinterState> ReceiptPrinting::checkPrinter()
{
    const PrinterAddress printer = address();
    if (printer.kind != PrinterAddress::Kind::Cups)
        co_return PrinterState::Ready;
    // An empty job: the queue is looked up and nothing is printed.
    const PrinterLink::Job lookUp;
    const PrinterState state = co_await PrinterQueue::of(printer).deliver(lookUp, options());
    if (state == PrinterState::UnknownQueue)
        Notices::post(QCoreApplication::translate("ReceiptPrinting",
                                                  "Receipt printer: the print server has no queue %1 (receiptPrinter)")
                          .arg(printer.queue));
    else if (state == PrinterState::Unreachable)
        Notices::post(QCoreApplication::translate(
            "ReceiptPrinting", "Receipt printer: the print server cannot be reached (receiptPrinter)"));
    co_return state;
}

bool ReceiptPrinting::takesCash(const QString &payType)
{
    return payType == u"Cash" || payType == u"Cash & card";
}

QString ReceiptPrinting::problemText(PrinterState state)
{
    switch (state) {
    case PrinterState::Ready:
        break;
    case PrinterState::PaperOut:
        return QCoreApplication::translate("ReceiptPrinting", "Receipt printer: out of paper");
    case PrinterState::CoverOpen:
        return QCoreApplication::translate("ReceiptPrinting", "Receipt printer: cover open");
    case PrinterState::Offline:
        return QCoreApplication::translate("ReceiptPrinting", "Receipt printer: offline");
    case PrinterState::Unreachable:
        return QCoreApplication::translate("ReceiptPrinting", "Receipt printer: not reachable");
    case PrinterState::UnknownQueue:
        return QCoreApplication::translate("ReceiptPrinting", "Receipt printer: no such print queue");
    }
    return {};
}

QCoro::Task<> ReceiptPrinting::keep(QByteArray bytes)
{
    KeptReceipts::Kept kept{0, bytes};
    try {
        kept.id = co_await KeptReceipts::keep(bytes);
        m_known.insert(kept.id);
    } catch (const std::exception &error) {
        // Still kept for this run: the cashier can print it again until
        // the till restarts.
        qCWarning(lcTarvik).noquote() << "a receipt that did not print cannot be kept on the disk:" << error.what();
    }
    m_kept << kept;
    emit keptChanged();
}

QCoro::Task<> ReceiptPrinting::dismiss()
{
    const QList<KeptReceipts::Kept> dismissed = std::exchange(m_kept, {});
    if (dismissed.isEmpty())
        co_return;
    emit keptChanged();
    qCInfo(lcTarvik) << dismissed.size() << "kept receipts dismissed";
    QList<qint64> ids;
    for (const KeptReceipts::Kept &kept : dismissed)
        if (kept.id)
            ids << kept.id;
    try {
        co_await KeptReceipts::remove(ids);
    } catch (const std::exception &error) {
        qCWarning(lcTarvik).noquote() << "dismissed receipts stay on the disk:" << error.what();
    }
}

void ReceiptPrinting::forgetForTesting()
{
    m_kept.clear();
    m_known.clear();
    emit keptChanged();
}

QCoro::Task<PrinterState> ReceiptPrinting::send(PrinterLink::Receipt receipt, int drawerPin, bool keepOnFailure)
{
    // The receipt is made on the printer's thread; this frame waits
    // meanwhile, and reads it once the delivery has ended.
    QByteArray bytes;
    PrinterLink::Job job{nullptr, drawerPin};
    if (receipt)
        job.receipt = [&bytes, receipt] {
            bytes = receipt();
            return bytes;
        };
    const PrinterState state = co_await PrinterQueue::of(address()).deliver(job, options());
    if (state == PrinterState::Ready) {
        qCInfo(lcTarvik) << "printed," << bytes.size() << "bytes";
        co_return state;
    }
    qCWarning(lcTarvik).noquote() << "receipt not printed:" << problemText(state);
    // Kept on the disk before the cashier is told it did not print.
    if (keepOnFailure && receipt) {
        // Not made when the printer could not be reached or asked: made
        // now, off the screen's thread (drawing takes milliseconds).
        if (bytes.isEmpty())
            bytes = co_await OffThread::run(receipt);
        co_await keep(bytes);
    }
    Notices::post(problemText(state));
    co_return state;
}

ReceiptFormat ReceiptPrinting::format(bool withDrawer)
{
    const Installation &installation = Installation::current();
    return {installation.receiptRollMm, installation.receiptCodePage, withDrawer ? installation.cashDrawer : 0,
            ReceiptLanguages::parse(installation.receiptLanguage).value_or(ReceiptLanguage::English),
            raster(installation.receiptRaster)};
}

QCoro::Task<PrinterState> ReceiptPrinting::printOrder(Order order, bool withDrawer)
{
    const ReceiptOutlet shop = co_await outlet();
    // The drawer pulse goes beside the receipt, never inside it: a receipt
    // kept to print again holds no pulse.
    const ReceiptFormat layout = format(false);
    const int drawer = withDrawer ? Installation::current().cashDrawer : 0;
    const ReceiptData data = ReceiptData::build(order, shop, layout.language);
    // Laid out as text or drawn as an image on the printer's thread, while
    // the printer answers its status question; never on the screen's.
    const PrinterLink::Receipt receipt = [data, layout] { return EscPos::receipt(data, layout); };
    co_return co_await send(receipt, drawer, true);
}

QCoro::Task<PrinterState> ReceiptPrinting::printAgain()
{
    // Taken out at once: a second tap while these print finds nothing.
    QList<KeptReceipts::Kept> receipts = std::exchange(m_kept, {});
    if (receipts.isEmpty())
        co_return PrinterState::Ready;
    emit keptChanged();
    PrinterState state = PrinterState::Ready;
    while (!receipts.isEmpty()) {
        const KeptReceipts::Kept kept = receipts.first();
        const QByteArray bytes = kept.bytes;
        const PrinterLink::Receipt receipt = [bytes] { return bytes; };
        state = co_await send(receipt, 0, false);
        if (state != PrinterState::Ready)
            break;
        receipts.removeFirst();
        // Printed: off the disk. A kill before this commit leaves it kept,
        // for the cashier to dismiss (a second copy, never a lost one).
        try {
            const QList<qint64> ids{kept.id};
            if (kept.id)
                co_await KeptReceipts::remove(ids);
        } catch (const std::exception &error) {
            qCWarning(lcTarvik).noquote() << "a printed receipt stays kept on the disk:" << error.what();
        }
    }
    // What did not print goes back before anything kept meanwhile.
    if (!receipts.isEmpty()) {
        m_kept = receipts + m_kept;
        emit keptChanged();
    }
    co_return state;
}

QCoro::Task<PrinterState> ReceiptPrinting::openDrawer()
{
    const int pin = Installation::current().cashDrawer;
    if (!pin || !direct())
        co_return PrinterState::Unreachable;
    const QString user = co_await OfflineData::getOfflineData(PrefKey::username);
    qCInfo(lcTarvik).noquote() << "cash drawer opened with no sale by" << (user.isEmpty() ? QStringLiteral("?") : user);
    co_return co_await send(nullptr, pin, false);
}

QCoro::Task<> ReceiptPrinting::afterPlacement(PaymentDetails payment, QList<CartProduct> cart, QString reference,
                                              QString receipt)
{
    if (!direct())
        co_return;
    const Installation &installation = Installation::current();
    const bool drawer = installation.cashDrawer != 0 && takesCash(payment.payType);
    if (installation.printAfterPay) {
        Order order = placedOrder(payment, cart, reference, Clock::now());
        order.receipt = receipt;
        co_await printOrder(order, drawer);
    } else if (drawer) {
        co_await send(nullptr, installation.cashDrawer, false);
    }
}

Order ReceiptPrinting::placedOrder(const PaymentDetails &payment, const QList<CartProduct> &cart,
                                   const QString &reference, const QDateTime &at)
{
    Order order;
    order.invoiceNumber = reference;
    order.invoiceDate = at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    order.payType = payment.payType;
    order.grossTotal = NumberText::twoDecimals(payment.subtotal);
    order.vatAmount = NumberText::twoDecimals(payment.totalTax.value_or(0));
    order.discount = NumberText::twoDecimals(payment.discountedAmount.value_or(0));
    if (payment.discountType == u"DISCOUNT_BY_PERCENTAGE" && payment.discount != 0)
        order.discountPercent = payment.discount;
    order.netTotal = NumberText::twoDecimals(payment.total.value_or(payment.subtotal));
    qint64 position = 0;
    for (const CartProduct &row : cart) {
        OrderProduct line;
        line.lineNumber = ++position;
        line.name = row.name;
        line.quantity = row.count;
        const double price = NumberText::tryParseDouble(row.price).value_or(0);
        line.subtotal = NumberText::twoDecimals(price * row.count);
        line.total = line.subtotal;
        order.lines << line;
    }
    return order;
}

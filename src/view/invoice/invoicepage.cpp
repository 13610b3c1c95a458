#include "invoicepage.h"
#include "html.h"
#include "model/printing/receiptprinterloader.h"
#include "app/myapp.h"
#include "model/printing/receiptprinting.h"
#include "networking/installation.h"
#include "utils/biditext.h"
#include "utils/log.h"
#include "utils/tasks.h"

#include <QCoro/QCoroFuture>

namespace {
const QString kAed = QStringLiteral(" AED");
}

// The parameter has been moved from by the time the line model is made, so that must read m_order,
// which has to be initialised before m_lines.
InvoicePage::InvoicePage(MyApp &app, Order order)
    : Screen(app)
    , m_order(std::move(order))
    , m_menu(new AppMenu(app, this))
    , m_lines(new InvoiceLineModel(m_order.lines, this))
{
    // Passes the signal on, so that bindings to canPrintAgain read hasKept again.
    connect(ReceiptPrinting::instance(), &ReceiptPrinting::keptChanged, this, &InvoicePage::canPrintAgainChanged);
}

QString InvoicePage::invoiceNumberText() const
{
    return tr("Invoice No. %1").arg(m_order.invoiceNumber);
}

QString InvoicePage::ticketText() const
{
    // An order without a ticket number shows "Ticket No. null".
    return tr("Ticket No. %1")
        .arg(m_order.ticketNumber ? QString::number(*m_order.ticketNumber) : QStringLiteral("null"));
}

QString InvoicePage::invoiceDateText() const
{
    return tr("Invoice date: %1").arg(BidiText::leftToRight(m_order.invoiceDate));
}
QString InvoicePage::deliveryStatusText() const
{
    return tr("Delivery Status: %1").arg(m_order.deliveryStatus);
}
QString InvoicePage::subtotalText() const
{
    return m_order.grossTotal + kAed;
}
QString InvoicePage::vatText() const
{
    return m_order.vatAmount + kAed;
}
QString InvoicePage::discountText() const
{
    return m_order.discount + kAed;
}
QString InvoicePage::totalText() const
{
    return m_order.netTotal + kAed;
}

void InvoicePage::print()
{
    Tasks::detach(printReceipt(), QStringLiteral("print"));
}

QCoro::Task<bool> InvoicePage::printReceipt()
{
    // Everything needed is copied first: the screen may close meanwhile.
    const Order order = m_order;
    // Direct printing needs no HTML. The result is true just for the Ready state; any other state
    // counts as not printed.
    if (ReceiptPrinting::direct()) {
        const PrinterState state = co_await ReceiptPrinting::instance()->printOrder(order, false);
        co_return state == PrinterState::Ready;
    }
    const QString document = co_await html::invoiceGenerator(order);
    const QUrl logo = co_await html::logoUrl();
    ReceiptPrinter *printer = ReceiptPrinterLoader::instance();
    // Without a printer object there is no dialog to show, and the task ends with false.
    if (!printer)
        co_return false;
    const double rollWidthMm = Installation::current().receiptRollMm;
    const bool printed = co_await printer->printWithDialog(
        document, logo, QStringLiteral("Invoice ") + order.invoiceNumber, rollWidthMm);
    qCInfo(lcTarvik) << "invoice" << (printed ? "printed" : "not printed");
    co_return printed;
}

bool InvoicePage::canPrintAgain() const
{
    return ReceiptPrinting::instance()->hasKept();
}

QString InvoicePage::keptText() const
{
    return tr("Receipts not printed: %1").arg(ReceiptPrinting::instance()->keptCount());
}

void InvoicePage::dismissKept()
{
    Tasks::detach(ReceiptPrinting::instance()->dismiss(), QStringLiteral("Dismiss"));
}

void InvoicePage::printAgain()
{
    // The task belongs to the shared ReceiptPrinting object and uses no member of this page.
    Tasks::detach(ReceiptPrinting::instance()->printAgain(), QStringLiteral("Print Again"));
}

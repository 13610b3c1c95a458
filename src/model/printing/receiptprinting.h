// Receipts on the till's own receipt printer ("receiptPrinter"), and its
// cash drawer ("cashDrawer"). Before a receipt the printer is asked its
// state (unless "receiptStatus" is off); paper out, cover open, offline or
// not reachable each tell the cashier so ("Receipt printer: out of paper")
// and the receipt is kept, with every other receipt that did not print, to be
// printed again from the invoice screen or dismissed. Kept receipts are on
// the disk (KeptReceipts) before the cashier is told, and are read again at
// start: a restart loses none. The drawer opens with
// a cash sale whatever the paper; a receipt printed again never opens it.
// Printing never holds back an order: it runs after the order is placed and
// only tells what happened.
#pragma once
#include "model/orders/order.h"
#include "model/orders/orderdocument.h"
#include "escposreceipt.h"
#include "keptreceipts.h"
#include "printerlink.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

class ReceiptPrinting : public QObject
{
    Q_OBJECT

public:
    static ReceiptPrinting *instance();

    // A receipt printer is set (and was read).
    [[nodiscard]] static bool direct();
    // The pay type takes cash, so the drawer opens with the sale.
    [[nodiscard]] static bool takesCash(const QString &payType);

    // Once per process, at start (once the data folder is this process's):
    // the receipts a last run kept are read again, and a CUPS queue that
    // the print server does not have (or a server that cannot be reached)
    // is told to the cashier with the setting's name, so a typo is told
    // apart from an outage.
    static void checkAtStart();
    // Reads the receipts kept on the disk that are not known yet (what a
    // last run kept); keptChanged when there were any.
    QCoro::Task<> loadKept();
    // The same check, awaitable: asks the print server for the queue and
    // tells the cashier what is wrong; answers what it found.
    static QCoro::Task<PrinterState> checkPrinter();

    // Prints the receipt of 'order'; the drawer opens first when 'withDrawer'
    // and a drawer is set. Answers the printer's state: Ready when printed.
    QCoro::Task<PrinterState> printOrder(Order order, bool withDrawer);
    // Prints the kept receipts again, oldest first; those that do not print
    // stay kept. A second call while they print finds none: each prints once.
    // Answers Ready when all printed (or none was kept).
    QCoro::Task<PrinterState> printAgain();
    // Opens the drawer with no sale, as the cashier asked; logged.
    QCoro::Task<PrinterState> openDrawer();
    // After an order was placed or queued: its receipt when printAfterPay
    // is set, else the drawer alone for a cash sale. 'receipt' is the till
    // and its receipt number, printed where the reference would be.
    QCoro::Task<> afterPlacement(PaymentDetails payment, QList<CartProduct> cart, QString reference,
                                 QString receipt = {});

    [[nodiscard]] bool hasKept() const { return !m_kept.isEmpty(); }
    [[nodiscard]] int keptCount() const { return int(m_kept.size()); }
    // Dismisses the kept receipts: they are not printed, and are dropped
    // from the disk.
    QCoro::Task<> dismiss();
    // Forgets the kept receipts in memory only (a test's next data folder).
    void forgetForTesting();

    // The completed-order form of an order just placed: the reference as its
    // invoice number, the time of placement, the amounts in two decimals.
    [[nodiscard]] static Order placedOrder(const PaymentDetails &payment, const QList<CartProduct> &cart,
                                           const QString &reference, const QDateTime &at);
    // How receipts print on this installation; the drawer opens first when
    // 'withDrawer' and a drawer is set.
    [[nodiscard]] static ReceiptFormat format(bool withDrawer);
    // The text the cashier sees for a state other than Ready.
    [[nodiscard]] static QString problemText(PrinterState state);

signals:
    void keptChanged();

private:
    // Follows every placement (Placements): the receipt and the drawer come
    // after an order is placed or queued and never hold it up.
    ReceiptPrinting();
    QCoro::Task<PrinterState> send(PrinterLink::Receipt receipt, int drawerPin, bool keepOnFailure);
    // On the disk first, then in the list the cashier sees.
    QCoro::Task<> keep(QByteArray bytes);

    QList<KeptReceipts::Kept> m_kept;
    // Every kept receipt this process knows of, also those being printed
    // again: a load finds nothing twice.
    QSet<qint64> m_known;
};

// Kitchen tickets on the kitchen's own printer ("kitchenPrinter", the forms
// of "receiptPrinter"), for the product groups it makes ("kitchenGroups":
// group ids or names; empty: every group). Every order placed or queued
// gets one ticket with its kitchen lines, printed exactly once.
//
// The ticket's origin is the order's row in the till's journal, written in
// the transaction that empties the cart, so no order can be placed without
// its ticket on the disk. Its state is kept beside it (tbl_kitchenticket):
// due, then "sending" (synced before the first byte leaves), then printed.
// A ticket that cannot be printed stays due, the cashier is told once
// ("Kitchen printer: out of paper"), and it is tried again every
// kRetryMs and with each new order, oldest first. A ticket found "sending"
// after a restart was cut off mid-send: it prints again marked as a repeat,
// never silently twice and never lost. Tickets start with the orders that
// follow the moment the kitchen printer was set.
#pragma once
#include "printerlink.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>

class KitchenTickets : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRetryMs = 10000;

    static KitchenTickets *instance();

    // A kitchen printer is set (and was read).
    [[nodiscard]] static bool enabled();

    // At start: a kitchen printer setting that could not be read, or a
    // kitchenGroups entry that names no group of the catalogue, is told to
    // the cashier with the key's name (the till sells on); then the tickets
    // left due by the last run are printed.
    static void checkAtStart();
    // The same, awaitable; answers the messages it posted.
    static QCoro::Task<QStringList> checkSettings();

    // Prints what is due, oldest first, until one does not print.
    QCoro::Task<> printDue();
    // Prints until nothing is due or 'bound' has passed; answers whether
    // nothing is due.
    QCoro::Task<bool> drain(std::chrono::milliseconds bound);

    // The text the cashier sees for a state other than Ready.
    [[nodiscard]] static QString problemText(PrinterState state);

private:
    KitchenTickets();
    QCoro::Task<> run(QString trigger);

    QTimer m_retry;
    bool m_running = false;
    bool m_again = false;
    bool m_told = false; // the cashier knows the printer is failing
};

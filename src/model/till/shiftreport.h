// The figures of one shift, summed from the till's journal (X report; the Z
// keeps them as they stood at the close). Every amount is whole cents, summed
// from each order's amounts rounded to the cent.
//
// Money taken stays money taken: the totals, the pay types and the cash
// expected count every order the cashier was told is placed or queued,
// whatever became of it later; the states (placed, sent, waiting, set aside,
// removed) are listed apart. A removed order's cash is still in the drawer.
#pragma once
#include "shift.h"
#include "utils/json.h"

#include <QList>
#include <QString>

class SqlConnection;

struct ReportLine
{
    QString name; // a company, an order type; empty where the line says what it is
    qint64 count = 0;
    qint64 amount = 0;

    friend bool operator==(const ReportLine &, const ReportLine &) = default;
};

struct ShiftReport
{
    Shift shift;

    qint64 orders = 0;
    qint64 gross = 0; // the subtotals: before discount, without VAT
    qint64 vat = 0;
    qint64 discount = 0;
    qint64 net = 0; // the totals, as the receipt's "Net total"

    // Per pay type. "Cash & card" is split: its cash part under Cash, its
    // card part under Card, with the number of such orders beside them.
    ReportLine cash;             // "Cash" orders: the cash they left in the drawer
    ReportLine card;             // "Card" orders
    ReportLine cashAndCard;      // "Cash & card" orders: their count and total
    qint64 splitCash = 0;        // their cash parts
    qint64 splitCard = 0;        // their card parts
    QList<ReportLine> companies; // "Delivery company" orders, by company
    ReportLine otherPay;         // orders without a pay type

    QList<ReportLine> orderTypes; // by order type, as stored ("Dine in", …)

    // By state now.
    ReportLine placed;   // accepted at once
    ReportLine sent;     // queued, accepted later
    ReportLine waiting;  // still queued
    ReportLine setAside; // refused by the backend, kept aside
    ReportLine removed;  // "Remove", "Remove All Orders"
    // The till's order whose placement got no answer and is not settled:
    // it may or may not be at the backend, and is no order of the journal.
    ReportLine unresolved;

    ReportLine cashIn;
    ReportLine cashOut;
    qint64 noSales = 0;

    [[nodiscard]] qint64 cashTotal() const { return cash.amount + splitCash; }
    [[nodiscard]] qint64 cardTotal() const { return card.amount + splitCard; }
    // Float + cash kept from sales + cash in - cash out.
    [[nodiscard]] qint64 expectedCash() const
    {
        return shift.floatCents + cashTotal() + cashIn.amount - cashOut.amount;
    }

    // Sums the journal's rows of 'shift' (on the database thread).
    [[nodiscard]] static ShiftReport read(SqlConnection &c, const Shift &shift);

    // The statements read() runs, bound with the shift's id: the orders
    // grouped by pay type, company, order type and state; the cash
    // movements grouped by kind.
    static const char *const kOrdersSql;
    static const char *const kCashSql;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static ShiftReport fromJson(const Json &json);
};

// A close of the till (Z report): the shift's figures as they stood at the
// close, the amounts the cashier counted per pay type, the differences, the
// reason given for them, the orders that were still waiting, and the till's
// Z number. Stored with the shift (tbl_shift.shift_report) and never changed;
// a copy printed later also says which of its waiting orders were sent since.
#pragma once
#include "shiftreport.h"

#include <QList>
#include <QString>

// What the cashier counted: the drawer (as a total, or by note and coin),
// the card terminal's total, what each delivery company owes.
struct DrawerCount
{
    qint64 cash = 0;
    QList<qint64> denominations; // the count of each of Installation's denominations; empty: a total
    qint64 card = 0;
    QList<ReportLine> companies; // by name; the count is unused
};

// One head of the count: expected, counted, and counted minus expected.
struct CountHead
{
    enum class Kind { Cash, Card, Company };
    Kind kind = Kind::Cash;
    QString name; // the company's
    qint64 expected = 0;
    qint64 counted = 0;
    [[nodiscard]] qint64 difference() const { return counted - expected; }
};

// An order of the shift that waited (queued or set aside) at the close.
struct WaitingOrder
{
    qint64 receipt = 0;
    QString key;
    qint64 total = 0;
    QString state; // at the close
};

struct ZReport
{
    ShiftReport report; // report.shift carries the Z number and the close
    DrawerCount counted;
    QString reason;
    QList<WaitingOrder> waiting;

    // Cash, Card, then each company expected or counted.
    [[nodiscard]] static QList<CountHead> heads(const ShiftReport &report, const DrawerCount &count);
    [[nodiscard]] QList<CountHead> heads() const { return heads(report, counted); }
    // Whether a difference is more than 'variance' either way.
    [[nodiscard]] static bool needsReason(const QList<CountHead> &heads, qint64 variance);

    [[nodiscard]] QByteArray toJson() const;
    // Throws JsonError for a stored text that is not a Z.
    [[nodiscard]] static ZReport fromJson(const QByteArray &text);
};

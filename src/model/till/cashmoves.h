// Cash put into the drawer or taken out of it ("Cash In", "Cash Out": an
// amount and a reason), and the drawer opened with no sale ("Open Drawer"):
// each is a row of the till's journal (tbl_journalcash) in the open shift,
// with the cashier and the time. With no shift open, the first of them
// opens one, as a sale does (float 0); with cashControl, refused instead.
// Opening the drawer and printing the slip are the printing room's, after
// the row is written.
#pragma once
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

enum class CashKind { In, Out, NoSale };

struct CashMove
{
    qint64 id = 0;
    qint64 shiftId = 0;
    CashKind kind = CashKind::NoSale;
    qint64 cents = 0;
    QString reason;
    QString cashier;
    QDateTime at;
};

namespace CashMoves {

// The stored word of a kind: "in", "out", "nosale".
[[nodiscard]] QString word(CashKind kind);

// Checks the typed amount and reason (TillRefusal with the cause), then
// records the movement. A drawer opening with no sale takes neither.
QCoro::Task<CashMove> record(CashKind kind, QString typedAmount, QString typedReason);

} // namespace CashMoves

// The till's reports: the X of the open shift (any time; it changes
// nothing), the Zs of the closed shifts, and the close itself, which makes
// the next Z. Every figure comes from the till's journal.
#pragma once
#include "zreport.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <optional>

// A stored Z and what became of its waiting orders since the close.
struct ZCopy
{
    ZReport z;
    QHash<QString, QString> stateNow; // by order key
};

namespace TillReports {

// The X report of the till's open shift as it stands; nothing when no shift
// is open.
QCoro::Task<std::optional<ShiftReport>> x();

// The till's Zs, the latest first.
QCoro::Task<QList<ZReport>> closes();

// The Z of a closed shift, with the states its waiting orders have now.
QCoro::Task<ZCopy> z(qint64 shiftId);

// Closes the open shift 'shiftId' with what was counted and the reason, by
// the cashier logged in, in one transaction: the shift's figures as they are
// at that moment, the till's next Z number, the orders still waiting. A kill
// before the commit leaves the shift open and keeps nothing of the count.
// Refused (TillRefusal) when the shift is not open any more, or when a
// difference is above closeVariance and no reason is given.
QCoro::Task<ZReport> close(qint64 shiftId, DrawerCount counted, QString reason);

} // namespace TillReports

// The till's shifts: the open one, opening one with a counted float, the
// closed ones. Closing is ShiftClose's. Every operation is this till's
// (Installation::tillName) and runs on the database thread.
#pragma once
#include "shift.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>

class SqlConnection;

namespace Shifts {

// The till's open shift; nothing when none is open.
QCoro::Task<std::optional<Shift>> current();

// Opens a shift with the float the cashier counted, by the cashier logged
// in. Refused (TillRefusal) while a shift is open.
QCoro::Task<Shift> open(qint64 floatCents);

// The till's closed shifts, the latest first.
QCoro::Task<QList<Shift>> closed();

// With cashControl set, a sale or a cash movement needs an open shift whose
// float was counted: refused (TillRefusal) otherwise. Without it, nothing.
QCoro::Task<> requireForSale();

// On the database thread.
[[nodiscard]] std::optional<Shift> openIn(SqlConnection &c, const QString &till);
[[nodiscard]] std::optional<Shift> byId(SqlConnection &c, qint64 id);

} // namespace Shifts

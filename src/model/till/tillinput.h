// What the cashier types at the till, checked: an amount (a float, a cash
// movement, a count) and a reason. A refusal says why, in the cashier's
// language, and nothing is changed by it.
#pragma once
#include <QString>

namespace TillInput {

// The amount in cents; refused (TillRefusal) when it is no amount, negative,
// too large, or 0 where 'allowZero' is false.
[[nodiscard]] qint64 amount(const QString &typed, bool allowZero);

// The reason, its blanks simplified; refused when empty or longer than 200
// characters.
[[nodiscard]] QString reason(const QString &typed);

} // namespace TillInput

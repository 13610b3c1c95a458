// Money as a whole number of cents, for the till's journal and its reports:
// every figure is summed from amounts rounded to the cent, so sums are exact.
//  - fromDouble(): the amount rounded as NumberText::twoDecimals writes it
//    (the text the receipt prints), as cents; nothing when it is not finite
//    or beyond kMaxCents.
//  - text(): "12.34", "-7.00", "0.00".
//  - parse(): an amount the cashier typed ("150", "12.5", "0.25"): digits
//    with at most one point and two decimals; a minus sign, anything else,
//    or more than kMaxCents is refused, saying which.
#pragma once
#include <QString>
#include <optional>

namespace Cents {

// The largest amount the till takes from a cashier: 99,999,999.99.
inline constexpr qint64 kMaxCents = 9'999'999'999;
// The largest amount the journal stores, far above any sale.
inline constexpr qint64 kMaxStoredCents = 100'000'000'000'000;

[[nodiscard]] std::optional<qint64> fromDouble(double amount);
[[nodiscard]] QString text(qint64 cents);
struct Typed
{
    enum class Refusal { None, NotAnAmount, Negative, TooLarge };
    qint64 cents = 0;
    Refusal refusal = Refusal::None;
    [[nodiscard]] bool ok() const { return refusal == Refusal::None; }
};
[[nodiscard]] Typed parse(const QString &typed);

} // namespace Cents

// Money and number text forms used in answers: amounts travel as decimal text
// with two decimals ("12.50"), as the client expects.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace demo::money {

// Two decimals, halves rounded away from zero: 12.5 -> "12.50", -0.004 -> "0.00".
[[nodiscard]] std::string format(double amount);
// Strict decimal parse (optional sign, digits, optional fraction); nullopt otherwise.
[[nodiscard]] std::optional<double> parse(std::string_view text);

} // namespace demo::money

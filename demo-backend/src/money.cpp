/*
 * Converts amounts between double and decimal text, rounding to whole cents before printing and
 * checking each character before parsing.
 */
#include "money.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace demo::money {

std::string format(double amount)
{
    if (!std::isfinite(amount))
        return "0.00";
    const double scaled = amount * 100.0;
    // A small nudge so that values like 2.675 (stored as 2.67499999...) round as written.
    long long cents = std::llround(scaled + (scaled >= 0 ? 1e-7 : -1e-7));
    // The sign comes from the rounded cents, so -0.004 becomes 0 and prints no minus. -12.5 gives
    // -1250, then "-", 12 and 50.
    const bool negative = cents < 0;
    if (negative)
        cents = -cents;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", negative ? "-" : "", cents / 100, cents % 100);
    return buffer;
}

std::optional<double> parse(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::size_t i = (text.front() == '-' || text.front() == '+') ? 1 : 0;
    bool digits = false;
    bool point = false;
    // This scan keeps out forms that from_chars would accept, such as "1e5" or "inf"; ".5" and
    // "5." pass.
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] >= '0' && text[j] <= '9')
            digits = true;
        else if (text[j] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    // from_chars accepts a leading minus but no plus.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace demo::money

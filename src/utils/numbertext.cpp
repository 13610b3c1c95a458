/*
 * Converts between doubles and text without using the locale for formatting. Writing offers a
 * shortest form that reads back as the same double and a form with two decimals; both spell NaN
 * and the infinities through one helper. Reading accepts plain decimal numbers only, and
 * parseDouble turns a refusal into a FormatError, while spellsNonFinite recognises the refused
 * spellings of NaN, infinity and overflow.
 */
#include "numbertext.h"
#include "errors.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

QString nonFinite(double value)
{
    // NaN has to be tested first: it compares false with 0 and would come out as "Infinity".
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// Scientific shortest form, rewritten to "1.5e+300" / "1e-7".
QString exponentForm(double value)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string text(buf, res.ptr);
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    // Drops the exponent's leading zeros but keeps at least one digit: to_chars writes 1e-07,
    // whose "07" becomes "7".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return QString::fromStdString(mantissa + 'e' + (sign == '-' ? '-' : '+') + digits);
}

} // namespace

namespace NumberText {

QString shortest(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    // Zero is handled before the magnitude test, which would send it to the exponent form; signbit
    // is needed because -0.0 equals 0.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e21 || magnitude < 1e-6)
        return exponentForm(value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    // Whole numbers come without a point, so 100 becomes "100.0".
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString twoDecimals(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (std::fabs(value) >= 1e21)
        return shortest(value);
    // An exact tie at the third decimal exists only for multiples of 1/8;
    // to_chars would round it to even, so round it away from zero here.
    const double hundredfold = value * 100;
    // 0.125 gives exactly 12.5 and is a tie; 2.675 is stored slightly below its decimal value, is
    // no multiple of 1/8 and goes to to_chars, giving "2.67". Below 1e13 the product with 100 is
    // still exact for such multiples.
    if (std::fabs(value) < 1e13 && std::fmod(value * 8, 1.0) == 0
        && std::fabs(hundredfold - std::trunc(hundredfold)) == 0.5) {
        // Truncation drops the half and the step moves away from zero: -12.5 becomes -12, then
        // -13.
        const qint64 cents = static_cast<qint64>(std::trunc(hundredfold)) + (value > 0 ? 1 : -1);
        const qint64 absCents = cents < 0 ? -cents : cents;
        // The sign is written separately because -13 / 100 is 0 and would lose it; the result is
        // "-0.13".
        return QStringLiteral("%1%2.%3")
            .arg(value < 0 ? QStringLiteral("-") : QString())
            .arg(absCents / 100)
            .arg(absCents % 100, 2, 10, QLatin1Char('0'));
    }
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return QString::fromLatin1(buf, res.ptr - buf);
}

std::optional<double> tryParseDouble(const QString &text)
{
    const std::string s = text.trimmed().toStdString();
    std::size_t start = 0;
    bool negative = false;
    // from_chars accepts no leading plus, so the sign is taken off here and applied at the end.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        start = 1;
    }
    // Only digits, one point and an exponent: no "NaN", "Infinity", "inf"
    // or hex forms in any spelling.
    if (start >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[start])) || s[start] == '.'))
        return std::nullopt;
    double value = 0;
    const char *first = s.data() + start;
    const char *last = s.data() + s.size();
    auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero, like strtod; overflow would be infinite,
        // which is no amount.
        value = std::strtod(std::string(first, last).c_str(), nullptr);
        // "1e999" is refused here, while "1e-999" goes on as zero.
        if (!std::isfinite(value))
            return std::nullopt;
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    // The whole text must be used up: "12abc" and "1,5" stop early and are refused.
    if (res.ptr != last)
        return std::nullopt;
    return negative ? -value : value;
}

bool spellsNonFinite(const QString &text)
{
    const std::string s = text.trimmed().toStdString();
    const char *first = s.data();
    const char *last = s.data() + s.size();
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    double value = 0;
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (first == last || res.ptr != last)
        return false;
    // "1e999" therefore counts as non-finite, just like "inf" or "nan", but "1e-999" does not.
    if (res.ec == std::errc::result_out_of_range) // too large, or too small (which reads as 0)
        return std::isinf(std::strtod(std::string(first, last).c_str(), nullptr));
    return res.ec == std::errc() && !std::isfinite(value);
}

double parseDouble(const QString &text)
{
    if (auto value = tryParseDouble(text))
        return *value;
    throw FormatError(text);
}

QString integer(qint64 value)
{
    return QString::number(value);
}

} // namespace NumberText

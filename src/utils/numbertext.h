// The text forms of numbers used everywhere in the client:
//  - shortest(): the shortest text that reads back as the same double, always
//    with a digit after the point (12 -> "12.0"); exponent form with an
//    explicit sign at magnitudes >= 1e21 or < 1e-6 ("1e+21", "1e-7").
//  - twoDecimals(): nearest value with two decimals, exact ties away from zero,
//    a minus sign kept for negative values that round to zero ("-0.00").
//  - parseDouble(): decimal text with optional sign, exponent and surrounding
//    white space, whose value is finite; anything else ("NaN", "Infinity",
//    "inf", "1e999", letters) throws FormatError("Invalid double").
#pragma once
#include <QString>
#include <optional>

namespace NumberText {

[[nodiscard]] QString shortest(double value);
[[nodiscard]] QString twoDecimals(double value);
[[nodiscard]] double parseDouble(const QString &text);
// parseDouble without the exception: nothing when the text is not a number.
[[nodiscard]] std::optional<double> tryParseDouble(const QString &text);
// Whether 'text' spells a value that is not finite: "NaN", "Infinity",
// "inf" in any case and with a sign, or a decimal beyond the range of a
// double ("1e999"). Such a text is no number for parseDouble either.
[[nodiscard]] bool spellsNonFinite(const QString &text);
// Whole numbers in decimal ("3"); other doubles in shortest form.
[[nodiscard]] QString integer(qint64 value);

} // namespace NumberText

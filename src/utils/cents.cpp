#include "cents.h"
#include "numbertext.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace Cents {

std::optional<qint64> fromDouble(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) * 100 > double(kMaxStoredCents))
        return std::nullopt;
    // The two-decimal text is what the receipt prints: the same rounding.
    const QString text = NumberText::twoDecimals(amount);
    const bool negative = text.startsWith(u'-');
    const QString digits = QString(negative ? text.mid(1) : text).remove(u'.');
    bool ok = false;
    const qint64 cents = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -cents : cents;
}

QString text(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

Typed parse(const QString &typed)
{
    static const QRegularExpression amount(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]{0,2}))?$"));
    const QRegularExpressionMatch match = amount.match(typed.trimmed());
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return {0, Typed::Refusal::NotAnAmount};
    if (!match.captured(1).isEmpty())
        return {0, Typed::Refusal::Negative};
    // Leading zeros say nothing; more digits than the largest amount has are too many.
    qsizetype first = 0;
    while (first < whole.size() && whole[first] == u'0')
        ++first;
    const QString units = whole.mid(first);
    if (units.size() > 8)
        return {0, Typed::Refusal::TooLarge};
    const qint64 cents = (units.isEmpty() ? 0 : units.toLongLong()) * 100
        + (fraction.isEmpty() ? 0 : fraction.leftJustified(2, u'0').toLongLong());
    if (cents > kMaxCents)
        return {0, Typed::Refusal::TooLarge};
    return {cents, Typed::Refusal::None};
}

} // namespace Cents

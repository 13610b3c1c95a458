#include "tillinput.h"
#include "tillrefusal.h"
#include "utils/cents.h"

#include <QCoreApplication>

namespace TillInput {

qint64 amount(const QString &typed, bool allowZero)
{
    const Cents::Typed parsed = Cents::parse(typed);
    switch (parsed.refusal) {
    case Cents::Typed::Refusal::None:
        break;
    case Cents::Typed::Refusal::NotAnAmount:
        throw TillRefusal(QCoreApplication::translate("TillInput", "Enter an amount, such as 150.00"));
    case Cents::Typed::Refusal::Negative:
        throw TillRefusal(QCoreApplication::translate("TillInput", "An amount cannot be negative"));
    case Cents::Typed::Refusal::TooLarge:
        throw TillRefusal(QCoreApplication::translate("TillInput", "The amount is too large: at most %1")
                              .arg(Cents::text(Cents::kMaxCents)));
    }
    if (!allowZero && parsed.cents == 0)
        throw TillRefusal(QCoreApplication::translate("TillInput", "Enter an amount above 0.00"));
    return parsed.cents;
}

QString reason(const QString &typed)
{
    const QString text = typed.simplified();
    if (text.isEmpty())
        throw TillRefusal(QCoreApplication::translate("TillInput", "Enter a reason"));
    if (text.size() > 200)
        throw TillRefusal(QCoreApplication::translate("TillInput", "The reason is too long: at most 200 characters"));
    return text;
}

} // namespace TillInput

#include "paymenttypes.h"

namespace PaymentWords {

QString payType(int type)
{
    switch (PaymentType(type)) {
    case PaymentType::Cash:
        return QStringLiteral("Cash");
    case PaymentType::Card:
        return QStringLiteral("Card");
    case PaymentType::CashAndCard:
        return QStringLiteral("Cash & card");
    case PaymentType::DeliveryCompany:
        return QStringLiteral("Delivery company");
    }
    return QString();
}

QString discountType(DiscountType type)
{
    return type == DiscountType::Percentage ? QStringLiteral("DISCOUNT_BY_PERCENTAGE")
                                            : QStringLiteral("DISCOUNT_BY_AMOUNT");
}

QString cardType(int type)
{
    switch (CardType(type)) {
    case CardType::Master:
        return QStringLiteral("Master");
    case CardType::Visa:
        return QStringLiteral("Visa");
    }
    return QString();
}

} // namespace PaymentWords

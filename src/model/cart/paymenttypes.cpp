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

QString orderType(OrderType type)
{
    switch (type) {
    case OrderType::DineIn:
        return QStringLiteral("Dine in");
    case OrderType::Delivery:
        return QStringLiteral("Delivery");
    case OrderType::TakeAway:
        return QStringLiteral("Take away");
    }
    return QString();
}

} // namespace PaymentWords

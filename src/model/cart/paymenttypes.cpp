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

int payTypeOf(const QString &word)
{
    for (const PaymentType type :
         {PaymentType::Cash, PaymentType::Card, PaymentType::CashAndCard, PaymentType::DeliveryCompany})
        if (payType(int(type)) == word)
            return int(type);
    return 0;
}

DiscountType discountTypeOf(const QString &word)
{
    return word == discountType(DiscountType::Amount) ? DiscountType::Amount : DiscountType::Percentage;
}

int cardTypeOf(const QString &word)
{
    return word == cardType(int(CardType::Visa)) ? int(CardType::Visa) : int(CardType::Master);
}

int orderTypeOf(const QString &word)
{
    for (const OrderType type : {OrderType::DineIn, OrderType::Delivery, OrderType::TakeAway})
        if (orderType(type) == word)
            return int(type);
    return 0;
}

} // namespace PaymentWords

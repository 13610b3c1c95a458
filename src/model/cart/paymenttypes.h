// The kinds the payment form chooses between, with the numbers its tiles
// and selectors use, and the words an order document carries for them.
#pragma once
#include <QString>

enum class PaymentType { Cash = 1, Card = 2, CashAndCard = 3, DeliveryCompany = 4 };
enum class OrderType { DineIn = 1, Delivery = 2, TakeAway = 3 };
// The position in the list of discount kinds.
enum class DiscountType { Percentage = 0, Amount = 1 };
// The position in the list of card types.
enum class CardType { Master = 0, Visa = 1 };

namespace PaymentWords {

// "Cash", "Card", "Cash & card", "Delivery company"; "" for no known type.
[[nodiscard]] QString payType(int type);
// "DISCOUNT_BY_PERCENTAGE" for a percentage, "DISCOUNT_BY_AMOUNT" otherwise.
[[nodiscard]] QString discountType(DiscountType type);
// "Master" or "Visa"; "" for no known type.
[[nodiscard]] QString cardType(int type);
// "Dine in", "Delivery", "Take away" (the till's journal keeps them as
// written); "" for no known type.
[[nodiscard]] QString orderType(OrderType type);

// The kinds the words stand for (an order read back): 0 for no known pay
// type; a percentage for any discount word but the amount's; Master for any
// card word but "Visa".
[[nodiscard]] int payTypeOf(const QString &word);
[[nodiscard]] DiscountType discountTypeOf(const QString &word);
[[nodiscard]] int cardTypeOf(const QString &word);
// 0 for no known order type.
[[nodiscard]] int orderTypeOf(const QString &word);

} // namespace PaymentWords

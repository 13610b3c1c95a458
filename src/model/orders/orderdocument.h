// The order document: the JSON body of an order, sent to the backend and
// kept in the offline queue. Keys in a fixed order, compact UTF-8; doubles
// always with a digit after the point (10.0), integers without.
#pragma once
#include "database/cartproduct.h"
#include "utils/json.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

struct PaymentDetails
{
    QString cardAmount; // decimal text
    QString cardNumber;
    QString cardType;   // "Master" / "Visa"
    QString cashAmount; // decimal text
    double discount = 0;
    std::optional<double> discountedAmount;
    QString discountType; // "DISCOUNT_BY_AMOUNT" / "DISCOUNT_BY_PERCENTAGE"
    QString payType;      // "Cash", "Card", "Cash & card", "Delivery company" or ""
    double subtotal = 0;
    std::optional<double> total;
    std::optional<double> totalTax;
    // For the till's journal only, never in the document: the order type
    // ("Dine in", "Delivery", "Take away") and the delivery company's name.
    QString orderType;
    QString deliveryCompany;
};

namespace OrderDocument {

// "paytype" to "discountType", then the payment keys of the pay type. The
// amounts are parsed here: a text that is no number throws FormatError.
[[nodiscard]] Json head(const PaymentDetails &payment);
// One line object per cart row, numbered from 1; a unit price that is no
// number throws FormatError.
[[nodiscard]] Json invoiceProducts(const QList<CartProduct> &cart);
// The whole document.
[[nodiscard]] Json build(const PaymentDetails &payment, const QList<CartProduct> &cart);

// Where an order is posted: the stored backend address, the order route, the
// outlet and the POS session.
[[nodiscard]] QUrl address(const QString &storedUrl, const QString &outlet, qint64 session);
// The backend took the order.
[[nodiscard]] inline bool accepted(int status)
{
    return status == 200 || status == 201;
}
// An answer about an order is a JSON object: a 404 with any other body (a
// proxy's page, a framework's "Not Found", nothing) says that the order
// address itself is missing, not the order's answer.
[[nodiscard]] bool orderShaped(const QByteArray &body);
[[nodiscard]] inline bool routeMissing(int status, const QByteArray &body)
{
    return status == 404 && !orderShaped(body);
}

} // namespace OrderDocument

#include "orderdocument.h"
#include "networking/url.h"
#include "utils/errors.h"
#include "utils/numbertext.h"

namespace OrderDocument {

namespace {

Json number(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json text(const QString &value)
{
    return Json(value.toStdString());
}

Json text(const std::optional<QString> &value)
{
    return value ? text(*value) : Json(nullptr);
}

} // namespace

Json head(const PaymentDetails &payment)
{
    Json document = Json::object();
    document["paytype"] = text(payment.payType);
    document["subtotal"] = payment.subtotal;
    document["total"] = number(payment.total);
    document["totalTax"] = number(payment.totalTax);
    document["discount"] = payment.discount;
    document["discountedAmount"] = number(payment.discountedAmount);
    document["discountType"] = text(payment.discountType);

    const QString &pay = payment.payType;
    const bool cash = pay == u"Cash" || pay == u"Cash & card";
    const bool card = pay == u"Card" || pay == u"Cash & card";
    if (cash)
        document["cashAmount"] = NumberText::parseDouble(payment.cashAmount);
    if (card || pay == u"Delivery company")
        document["card_number"] = text(payment.cardNumber);
    if (card) {
        document["card_type"] = text(payment.cardType);
        document["cardAmount"] = NumberText::parseDouble(payment.cardAmount);
    }
    return document;
}

Json invoiceProducts(const QList<CartProduct> &cart)
{
    Json lines = Json::array();
    qint64 position = 0;
    for (const CartProduct &row : cart) {
        const double gross = NumberText::parseDouble(row.price) * double(row.count);
        Json line = Json::object();
        line["category"] = text(row.category);
        line["gross_total"] = gross;
        line["id"] = row.productId;
        line["item_code"] = text(row.productCode);
        line["net_amount"] = gross;
        line["quantity"] = row.count;
        line["s_no"] = ++position;
        line["vat_amount"] = number(row.tax);
        lines.push_back(std::move(line));
    }
    return lines;
}

Json build(const PaymentDetails &payment, const QList<CartProduct> &cart)
{
    Json document = head(payment);
    document["invoice"] = Json{{"invoiceProducts", invoiceProducts(cart)}};
    return document;
}

QUrl address(const QString &storedUrl, const QString &outlet, qint64 session)
{
    return Url::address(storedUrl,
                        Url::routes(QStringLiteral("createorder")) + Url::encode(outlet) + QStringLiteral("&pos_id=")
                            + QString::number(session));
}

bool orderShaped(const QByteArray &body)
{
    try {
        return JsonUtil::parse(body).is_object();
    } catch (const JsonError &) {
        return false;
    }
}

} // namespace OrderDocument

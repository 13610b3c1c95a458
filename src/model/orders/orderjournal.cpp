#include "orderjournal.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/cents.h"
#include "utils/clock.h"
#include "utils/numbertext.h"

#include <algorithm>

namespace OrderJournal {

namespace {

qint64 centsOf(double amount)
{
    return Cents::fromDouble(amount).value_or(0);
}

qint64 centsOf(const QString &amount)
{
    return centsOf(NumberText::tryParseDouble(amount).value_or(0));
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json();
}

QByteArray linesOf(const QList<CartProduct> &cart)
{
    Json lines = Json::array();
    int position = 0;
    for (const CartProduct &line : cart) {
        Json entry = Json::object();
        entry["s_no"] = ++position;
        entry["id"] = line.productId;
        entry["code"] = textOrNull(line.productCode);
        entry["name"] = textOrNull(line.name);
        entry["category"] = textOrNull(line.category);
        entry["quantity"] = line.count;
        entry["price"] = line.price.toStdString();
        entry["vat"] = line.tax ? Json(*line.tax) : Json();
        lines.push_back(std::move(entry));
    }
    return JsonUtil::dump(lines);
}

} // namespace

JournalOrder entryFor(const PaymentDetails &payment, const QList<CartProduct> &cart, const QString &key,
                      const QString &cashier, const QString &till, const QDateTime &at)
{
    JournalOrder order;
    order.till = till;
    order.key = key;
    order.at = at;
    order.cashier = cashier;
    order.payType = payment.payType;
    order.orderType = payment.orderType;
    order.subtotal = centsOf(payment.subtotal);
    order.vat = centsOf(payment.totalTax.value_or(0));
    order.discount = centsOf(payment.discountedAmount.value_or(0));
    order.total = centsOf(payment.total.value_or(payment.subtotal));
    order.lines = linesOf(cart);

    // The cash the drawer keeps is the received cash less the change: the
    // whole total for a cash order, what the card leaves for cash and card.
    qint64 cashPart = 0;
    if (payment.payType == u"Cash") {
        cashPart = order.total;
    } else if (payment.payType == u"Cash & card") {
        order.card = std::clamp(centsOf(payment.cardAmount), qint64(0), std::max(order.total, qint64(0)));
        cashPart = order.total - order.card;
    } else if (payment.payType == u"Card") {
        order.card = order.total;
    } else if (payment.payType == u"Delivery company") {
        order.company = payment.deliveryCompany;
    }
    if (payment.payType == u"Cash" || payment.payType == u"Cash & card") {
        order.change = std::max(qint64(0), centsOf(payment.cashAmount) - cashPart);
        order.cashReceived = cashPart + order.change;
    }
    return order;
}

QCoro::Task<JournalOrder> entry(OrderAttempt attempt)
{
    const QString cashier = co_await OfflineData::getOfflineData(PrefKey::username);
    co_return entryFor(attempt.payment, attempt.cart, attempt.key, cashier, Installation::current().tillName,
                       Clock::now());
}

} // namespace OrderJournal

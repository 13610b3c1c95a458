#include "unresolvedorder.h"
#include "database/databasehelper.h"
#include "database/dbthread.h"
#include "utils/clock.h"
#include "utils/json.h"

namespace UnresolvedOrder {

namespace {

const QString kCreate = QStringLiteral("CREATE TABLE IF NOT EXISTS tbl_unresolved (unresolved_key TEXT NOT NULL, "
                                       "unresolved_document BLOB NOT NULL, unresolved_payment TEXT NOT NULL, "
                                       "unresolved_since TEXT NOT NULL)");

bool tableExists(SqlConnection &c)
{
    auto found = c.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {kTable});
    return found.next();
}

Json optionalNumber(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

std::optional<double> numberOf(const Json &object, const char *key)
{
    const Json &value = JsonUtil::member(object, key);
    if (value.is_number())
        return value.get<double>();
    return std::nullopt;
}

QString textOf(const Json &object, const char *key)
{
    return JsonUtil::optionalString(object, key).value_or(QString());
}

// The stored row, read on the database thread.
struct Stored
{
    QString key;
    QByteArray document;
    QByteArray payment;
};

} // namespace

QByteArray encode(const PaymentDetails &payment)
{
    const Json object = {{"cardAmount", payment.cardAmount.toStdString()},
                         {"cardNumber", payment.cardNumber.toStdString()},
                         {"cardType", payment.cardType.toStdString()},
                         {"cashAmount", payment.cashAmount.toStdString()},
                         {"discount", payment.discount},
                         {"discountedAmount", optionalNumber(payment.discountedAmount)},
                         {"discountType", payment.discountType.toStdString()},
                         {"payType", payment.payType.toStdString()},
                         {"subtotal", payment.subtotal},
                         {"total", optionalNumber(payment.total)},
                         {"totalTax", optionalNumber(payment.totalTax)},
                         {"orderType", payment.orderType.toStdString()},
                         {"deliveryCompany", payment.deliveryCompany.toStdString()}};
    return JsonUtil::dump(object);
}

PaymentDetails decode(const QByteArray &text)
{
    const Json object = JsonUtil::parse(text);
    JsonUtil::requireObject(object, "the payment details of the order without an answer");
    PaymentDetails payment;
    payment.cardAmount = textOf(object, "cardAmount");
    payment.cardNumber = textOf(object, "cardNumber");
    payment.cardType = textOf(object, "cardType");
    payment.cashAmount = textOf(object, "cashAmount");
    payment.discount = numberOf(object, "discount").value_or(0.0);
    payment.discountedAmount = numberOf(object, "discountedAmount");
    payment.discountType = textOf(object, "discountType");
    payment.payType = textOf(object, "payType");
    payment.subtotal = numberOf(object, "subtotal").value_or(0.0);
    payment.total = numberOf(object, "total");
    payment.totalTax = numberOf(object, "totalTax");
    payment.orderType = textOf(object, "orderType");
    payment.deliveryCompany = textOf(object, "deliveryCompany");
    return payment;
}

void write(SqlConnection &c, const OrderAttempt &attempt)
{
    c.exec(kCreate);
    c.exec(QStringLiteral("DELETE FROM tbl_unresolved"));
    c.exec(QStringLiteral("INSERT INTO tbl_unresolved (unresolved_key, unresolved_document, unresolved_payment, "
                          "unresolved_since) VALUES (?, ?, ?, ?)"),
           {attempt.key, attempt.document, QString::fromUtf8(encode(attempt.payment)),
            Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

void drop(SqlConnection &c)
{
    if (tableExists(c))
        c.exec(QStringLiteral("DELETE FROM tbl_unresolved"));
}

QCoro::Task<std::optional<OrderAttempt>> load()
{
    // Reads never create the table.
    const auto job = [](SqlConnection &c) -> std::optional<Stored> {
        if (!tableExists(c))
            return std::nullopt;
        auto row = c.exec(QStringLiteral("SELECT unresolved_key, unresolved_document, unresolved_payment FROM "
                                         "tbl_unresolved LIMIT 1"));
        if (!row.next())
            return std::nullopt;
        return Stored{row.value(0).toString(), row.value(1).toByteArray(), row.value(2).toString().toUtf8()};
    };
    const std::optional<Stored> stored = co_await DbCall<std::optional<Stored>>(job);
    if (!stored)
        co_return std::nullopt;
    OrderAttempt attempt;
    attempt.key = stored->key;
    attempt.document = stored->document;
    attempt.payment = decode(stored->payment);
    attempt.cart = co_await DatabaseHelper::instance().queryCart();
    co_return attempt;
}

QCoro::Task<> forget()
{
    const auto job = [](SqlConnection &c) { drop(c); };
    co_await DbCall<void>(job);
}

} // namespace UnresolvedOrder

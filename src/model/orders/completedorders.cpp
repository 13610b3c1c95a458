#include "completedorders.h"
#include "database/modeltodb.h"
#include "utils/errors.h"
#include "utils/numbertext.h"

namespace CompletedOrders {

namespace {

Table column(const char *name, const char *word, const char *nullSpec)
{
    return Table{QString::fromLatin1(name), ModelToDB::checkdataType(QString::fromLatin1(word)),
                 QString::fromLatin1(nullSpec)};
}

// Integer from a cached text column; NULL reads as missing.
std::optional<qint64> cachedInt(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    const QString text = value.toString();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        throw FormatError(text);
    return number;
}

} // namespace

QList<Table> orderColumns()
{
    return {column("id", "int", " NULL"),
            column("invoice_number", "String", " NULL"),
            column("payment_status", "String", " NULL"),
            column("invoice_date", "String", " NULL"),
            column("ticket_no", "String", " NULL"),
            column("delivery_status", "int", "NOT NULL"),
            column("discount", "int", "NOT NULL"),
            column("paytype", "int", "NOT NULL"),
            column("gross_total", "int", "NOT NULL"),
            column("net_total", "int", "NOT NULL"),
            column("vat_amount", "int", "NOT NULL")};
}

QList<Table> lineColumns()
{
    return {column("sNo", "int", " NULL"),         column("productId", "String", " NULL"),
            column("name", "String", " NULL"),     column("quantity", "String", " NULL"),
            column("subTotal", "String", " NULL"), column("total", "String", "NULL"),
            column("vatAmount", "String", "NULL"), column("order_id", "String", "NULL")};
}

namespace {

QStringList namesOf(const QList<Table> &columns)
{
    QStringList names;
    for (const Table &column : columns)
        names << column.columnName;
    return names;
}

} // namespace

QStringList orderColumnNames()
{
    return namesOf(orderColumns());
}

QStringList lineColumnNames()
{
    return namesOf(lineColumns());
}

QString cachedText(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Double: {
        QString text = NumberText::shortest(value.toDouble());
        if (text.endsWith(QLatin1String(".0")))
            text.chop(2);
        return text;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

OrderProduct lineFromCache(const RowMap &row)
{
    OrderProduct line;
    const QVariant number = row.value(QStringLiteral("sNo"));
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    if (!number.isNull() && ok)
        line.lineNumber = value;
    cachedInt(row.value(QStringLiteral("productId"))); // must be an integer; not kept
    const QVariant name = row.value(QStringLiteral("name"));
    if (!name.isNull())
        line.name = cachedText(name);
    line.quantity = cachedInt(row.value(QStringLiteral("quantity")));
    line.subtotal = cachedText(row.value(QStringLiteral("subTotal")));
    line.vatAmount = cachedText(row.value(QStringLiteral("vatAmount")));
    line.total = cachedText(row.value(QStringLiteral("total")));
    return line;
}

Order orderFromCache(const RowMap &row, QList<OrderProduct> lines)
{
    Order order;
    order.ticketNumber = cachedInt(row.value(QStringLiteral("ticket_no")));
    order.invoiceNumber = cachedText(row.value(QStringLiteral("invoice_number")));
    order.invoiceDate = cachedText(row.value(QStringLiteral("invoice_date")));
    order.paymentStatus = cachedText(row.value(QStringLiteral("payment_status")));
    order.deliveryStatus = cachedText(row.value(QStringLiteral("delivery_status")));
    order.discount = cachedText(row.value(QStringLiteral("discount")));
    order.payType = cachedText(row.value(QStringLiteral("paytype")));
    order.grossTotal = cachedText(row.value(QStringLiteral("gross_total")));
    order.vatAmount = cachedText(row.value(QStringLiteral("vat_amount")));
    order.netTotal = cachedText(row.value(QStringLiteral("net_total")));
    order.lines = std::move(lines);
    return order;
}

} // namespace CompletedOrders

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

enum class Kind { Integer, Text, List, Object };

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Integer: return "an integer";
    case Kind::Text: return "text";
    case Kind::List: return "a list";
    case Kind::Object: return "an object";
    }
    return "";
}

bool hasKind(const Json &value, Kind kind)
{
    switch (kind) {
    case Kind::Integer: return value.is_number_integer();
    case Kind::Text: return value.is_string();
    case Kind::List: return value.is_array();
    case Kind::Object: return value.is_object();
    }
    return false;
}

// The field 'key' of 'object' when it has the kind, null when it is missing
// or null; throws JsonError for any other kind.
const Json &field(const Json &object, const char *key, Kind kind)
{
    static const Json null;
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return null;
    if (!hasKind(*it, kind))
        throw JsonError(QStringLiteral("field \"%1\": expected %2, got %3")
                            .arg(QLatin1String(key), QLatin1String(kindName(kind)), JsonUtil::typeName(*it)));
    return *it;
}

const Json &element(const Json &value, const char *what)
{
    if (!value.is_object())
        throw JsonError(QStringLiteral("%1: expected an object, got %2").arg(QLatin1String(what), JsonUtil::typeName(value)));
    return value;
}

QString text(const Json &value)
{
    const auto &s = value.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The value to write into a cache column: integers as integers, text as
// text, null as NULL (the column's affinity does the rest).
QVariant cacheValue(const Json &value)
{
    if (value.is_null())
        return QVariant();
    if (value.is_string())
        return text(value);
    return QVariant::fromValue(value.get<qint64>());
}

std::optional<qint64> optionalInt(const Json &value)
{
    return value.is_null() ? std::nullopt : std::optional<qint64>(value.get<qint64>());
}

std::optional<QString> optionalText(const Json &value)
{
    return value.is_null() ? std::nullopt : std::optional<QString>(text(value));
}

// One element of "invdetails" (a product line) or "combo_invdetails" (a
// combo line), numbered 'number', belonging to the order with 'orderId'.
void decodeLine(const Json &line, bool combo, qint64 number, const QVariant &orderId, Order &order, QList<Row> &rows)
{
    element(line, combo ? "combo line" : "line");
    const Json *id = nullptr;
    const Json *name = nullptr;
    const Json &product = combo ? line : field(line, "product", Kind::Object);
    static const Json null;
    if (product.is_null()) {
        id = name = &null;
    } else {
        id = &field(product, "id", Kind::Integer);
        name = &field(product, combo ? "combo" : "name", Kind::Text);
    }
    const Json &quantity = field(line, "quantity", Kind::Integer);
    const Json &gross = field(line, "gross_total", Kind::Text);
    const Json &net = field(line, "net_amount", Kind::Text);
    const Json &vat = field(line, "vat_amount", Kind::Text);

    order.lines.append(OrderProduct{number, optionalText(*name), optionalInt(quantity), JsonUtil::textForm(gross),
                                    JsonUtil::textForm(vat), JsonUtil::textForm(net)});
    rows.append(Row{{QStringLiteral("sNo"), number},
                    {QStringLiteral("productId"), cacheValue(*id)},
                    {QStringLiteral("name"), cacheValue(*name)},
                    {QStringLiteral("quantity"), cacheValue(quantity)},
                    {QStringLiteral("subTotal"), cacheValue(gross)},
                    {QStringLiteral("total"), cacheValue(net)},
                    {QStringLiteral("vatAmount"), cacheValue(vat)},
                    {QStringLiteral("order_id"), orderId}});
}

// One order object: its record and rows are appended only when all of it
// decoded.
void decodeOrder(const Json &object, Download &out)
{
    element(object, "order");
    const QVariant orderId = cacheValue(field(object, "id", Kind::Integer));
    static const char *const keys[] = {"invoice_number", "payment_status", "invoice_date", "delivery_status",
                                       "discount", "paytype", "gross_total", "net_total", "vat_amount"};
    const Json *texts[std::size(keys)];
    for (size_t i = 0; i < std::size(keys); ++i)
        texts[i] = &field(object, keys[i], Kind::Text);
    const Json &ticket = field(object, "ticket_no", Kind::Integer);
    const Json &lines = field(object, "invdetails", Kind::List);
    const Json &combos = field(object, "combo_invdetails", Kind::List);

    Order order;
    QList<Row> lineRows;
    qint64 number = 1;
    if (lines.is_array())
        for (const Json &line : lines)
            decodeLine(line, false, number++, orderId, order, lineRows);
    if (combos.is_array())
        for (const Json &line : combos)
            decodeLine(line, true, number++, orderId, order, lineRows);

    const Json *invoiceNumber = texts[0], *paymentStatus = texts[1], *invoiceDate = texts[2],
               *deliveryStatus = texts[3], *discount = texts[4], *payType = texts[5], *gross = texts[6],
               *net = texts[7], *vat = texts[8];
    order.ticketNumber = optionalInt(ticket);
    order.invoiceNumber = JsonUtil::textForm(*invoiceNumber);
    order.invoiceDate = JsonUtil::textForm(*invoiceDate);
    order.paymentStatus = JsonUtil::textForm(*paymentStatus);
    order.deliveryStatus = JsonUtil::textForm(*deliveryStatus);
    order.discount = JsonUtil::textForm(*discount);
    order.payType = JsonUtil::textForm(*payType);
    order.grossTotal = JsonUtil::textForm(*gross);
    order.vatAmount = JsonUtil::textForm(*vat);
    order.netTotal = JsonUtil::textForm(*net);

    const Row row{{QStringLiteral("id"), orderId},
                  {QStringLiteral("invoice_number"), cacheValue(*invoiceNumber)},
                  {QStringLiteral("payment_status"), cacheValue(*paymentStatus)},
                  {QStringLiteral("invoice_date"), cacheValue(*invoiceDate)},
                  {QStringLiteral("ticket_no"), cacheValue(ticket)},
                  {QStringLiteral("delivery_status"), cacheValue(*deliveryStatus)},
                  {QStringLiteral("discount"), cacheValue(*discount)},
                  {QStringLiteral("paytype"), cacheValue(*payType)},
                  {QStringLiteral("gross_total"), cacheValue(*gross)},
                  {QStringLiteral("net_total"), cacheValue(*net)},
                  {QStringLiteral("vat_amount"), cacheValue(*vat)}};

    out.orders.append(std::move(order));
    out.lineRows.append(std::move(lineRows));
    // The columns declared NOT NULL refuse a missing value.
    static const QList<Table> columns = orderColumns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].nullSpec == QLatin1String("NOT NULL") && row[i].second.isNull()) {
            ++out.refusedOrderRows;
            return;
        }
    }
    out.orderRows.append(row);
}

// Integer from a cached text column; NULL reads as missing.
std::optional<qint64> cachedInt(const QVariant &value)
{
    // NULL is tested first because its text form is empty, and empty text fails the conversion
    // below and throws.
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

// The order must match OrderField in the reader, which looks columns up by that index. The reader
// also compares the null spec with "NOT NULL" exactly, so a leading space there would switch its
// check off.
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
    return {column("sNo", "int", " NULL"),
            column("productId", "String", " NULL"),
            column("name", "String", " NULL"),
            column("quantity", "String", " NULL"),
            column("subTotal", "String", " NULL"),
            column("total", "String", "NULL"),
            column("vatAmount", "String", "NULL"),
            column("order_id", "String", "NULL")};
}

Download decode(const QByteArray &body)
{
    Download out;
    const Json answer = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (answer.is_discarded() || !answer.is_array())
        return out;
    out.isArray = true;
    out.orders.reserve(qsizetype(answer.size()));
    out.orderRows.reserve(qsizetype(answer.size()));
    int index = 0;
    for (const Json &object : answer) {
        try {
            decodeOrder(object, out);
        } catch (const std::exception &error) {
            out.error = QStringLiteral("order %1: %2").arg(index).arg(describeError(std::current_exception()));
            break;
        }
        ++index;
    }
    return out;
}

QString cachedText(const QVariant &value)
{
    // The same word that Value::textForm gives for a missing value, so a fresh and a cached order
    // show it alike.
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Double: {
        // A whole number loses its trailing ".0": "12.0" becomes "12", while "12.5" stays as it
        // is.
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
    // Unlike the fields read by cachedInt, a line number that is NULL or not an integer does not
    // throw; the record keeps its default.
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

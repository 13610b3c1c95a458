// Reads the backend's answer with completed orders: simdjson parses and
// validates the whole body into its compact tape, and one walk over it fills
// the Order records and the cache rows. Every value read is checked for its
// kind; the first value of a wrong kind stops reading at its order (the
// orders before it stay), and a body that is not well-formed JSON gives
// nothing at all.
#include "completedorders.h"

#include <simdjson.h>
#include <string_view>
#include <vector>

namespace CompletedOrders {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

enum class Kind { Integer, Text, List, Object };

// One read value: missing or null, an integer, or text.
struct Value
{
    enum class Type : quint8 { Null, Integer, Text } type = Type::Null;
    qint64 integer = 0;
    QString text;

    [[nodiscard]] QString textForm() const
    {
        switch (type) {
        case Type::Null:
            return QStringLiteral("null");
        case Type::Integer:
            return QString::number(integer);
        case Type::Text:
            return text;
        }
        return {};
    }
    [[nodiscard]] QVariant cacheValue() const
    {
        switch (type) {
        case Type::Null:
            return QVariant();
        case Type::Integer:
            return QVariant::fromValue(integer);
        case Type::Text:
            return text;
        }
        return {};
    }
    [[nodiscard]] std::optional<qint64> optionalInteger() const
    {
        return type == Type::Integer ? std::optional<qint64>(integer) : std::nullopt;
    }
    [[nodiscard]] std::optional<QString> optionalText() const
    {
        return type == Type::Text ? std::optional<QString>(text) : std::nullopt;
    }
};

// The order keys, in the column order of tbl_order.
enum OrderField {
    Id,
    InvoiceNumber,
    PaymentStatus,
    InvoiceDate,
    TicketNo,
    DeliveryStatus,
    Discount,
    PayType,
    GrossTotal,
    NetTotal,
    VatAmount,
    OrderFieldCount
};
constexpr std::string_view kOrderKeys[OrderFieldCount] = {
    "id",       "invoice_number", "payment_status", "invoice_date", "ticket_no", "delivery_status",
    "discount", "paytype",        "gross_total",    "net_total",    "vat_amount"};

enum LineField { LineId, LineName, Quantity, LineGross, LineNet, LineVat, LineFieldCount };

struct Line
{
    Value values[LineFieldCount];
};

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return "an integer";
    case Kind::Text:
        return "text";
    case Kind::List:
        return "a list";
    case Kind::Object:
        return "an object";
    }
    return "";
}

const char *typeName(element_type type)
{
    switch (type) {
    case element_type::ARRAY:
        return "array";
    case element_type::OBJECT:
        return "object";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        return "number";
    case element_type::STRING:
        return "string";
    case element_type::BOOL:
        return "boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    return "";
}

// A value of the wrong kind; reading stops at the order being read.
struct WrongKind
{
    QString where;
    Kind expected;
    const char *got;
};

[[noreturn]] void wrongKind(QString where, Kind expected, const element &value)
{
    throw WrongKind{std::move(where), expected, typeName(value.type())};
}

QString fieldName(std::string_view key)
{
    return QStringLiteral("field \"%1\"").arg(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// Reads 'value' into 'into' as the kind the key holds: null reads as missing.
void read(std::string_view key, const element &value, Kind kind, Value &into)
{
    const element_type type = value.type();
    if (type == element_type::NULL_VALUE) {
        into = Value{};
        return;
    }
    // simdjson gives UINT64 only beyond 64 signed bits: a number, not an integer.
    if (kind == Kind::Integer && type == element_type::INT64) {
        into.type = Value::Type::Integer;
        into.integer = value.get_int64().value_unsafe();
        return;
    }
    if (kind == Kind::Text && type == element_type::STRING) {
        const std::string_view text = value.get_string().value_unsafe();
        into.type = Value::Type::Text;
        into.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return;
    }
    wrongKind(fieldName(key), kind, value);
}

class AnswerReader
{
public:
    // The orders of the answer's list, until the first value of a wrong kind.
    void readOrders(simdjson::dom::array orders)
    {
        try {
            for (const element order : orders)
                readOrder(order); // counts the order when it is done
        } catch (const WrongKind &wrong) {
            m_out.error = QStringLiteral("order %1: %2: expected %3, got %4")
                              .arg(m_index)
                              .arg(wrong.where, QLatin1String(kindName(wrong.expected)), QLatin1String(wrong.got));
        }
    }
    Download take() { return std::move(m_out); }

private:
    void readOrder(const element &order);
    void readLines(std::string_view key, const element &lines, bool combos);
    void readLine(const element &line, bool combos, Line &into);
    void finishOrder();

    Download m_out;
    int m_index = 0; // of the order being read
    Value m_order[OrderFieldCount];
    std::vector<Line> m_productLines;
    std::vector<Line> m_comboLines;
};

void AnswerReader::readOrder(const element &order)
{
    if (order.type() != element_type::OBJECT)
        wrongKind(QStringLiteral("the order"), Kind::Object, order);
    std::fill(std::begin(m_order), std::end(m_order), Value{});
    m_productLines.clear();
    m_comboLines.clear();
    const simdjson::dom::object fields = order.get_object().value_unsafe();
    for (const auto field : fields) {
        if (field.key == "invdetails" || field.key == "combo_invdetails") {
            readLines(field.key, field.value, field.key == "combo_invdetails");
            continue;
        }
        for (int index = 0; index < OrderFieldCount; ++index)
            if (field.key == kOrderKeys[index])
                read(field.key, field.value, index == Id || index == TicketNo ? Kind::Integer : Kind::Text,
                     m_order[index]);
    }
    finishOrder();
}

void AnswerReader::readLines(std::string_view key, const element &lines, bool combos)
{
    const element_type type = lines.type();
    if (type == element_type::NULL_VALUE)
        return; // no lines
    if (type != element_type::ARRAY)
        wrongKind(fieldName(key), Kind::List, lines);
    const simdjson::dom::array list = lines.get_array().value_unsafe();
    for (const element line : list) {
        Line entry;
        readLine(line, combos, entry);
        (combos ? m_comboLines : m_productLines).push_back(std::move(entry));
    }
}

void AnswerReader::readLine(const element &line, bool combos, Line &into)
{
    if (line.type() != element_type::OBJECT)
        wrongKind(QStringLiteral("a line"), Kind::Object, line);
    const simdjson::dom::object fields = line.get_object().value_unsafe();
    for (const auto field : fields) {
        const std::string_view key = field.key;
        if (key == "quantity")
            read(key, field.value, Kind::Integer, into.values[Quantity]);
        else if (key == "gross_total")
            read(key, field.value, Kind::Text, into.values[LineGross]);
        else if (key == "net_amount")
            read(key, field.value, Kind::Text, into.values[LineNet]);
        else if (key == "vat_amount")
            read(key, field.value, Kind::Text, into.values[LineVat]);
        else if (combos && key == "id")
            read(key, field.value, Kind::Integer, into.values[LineId]);
        else if (combos && key == "combo")
            read(key, field.value, Kind::Text, into.values[LineName]);
        else if (!combos && key == "product") {
            const element_type type = field.value.type();
            if (type == element_type::NULL_VALUE)
                continue; // a line without product
            if (type != element_type::OBJECT)
                wrongKind(fieldName(key), Kind::Object, field.value);
            const simdjson::dom::object product = field.value.get_object().value_unsafe();
            for (const auto detail : product) {
                if (detail.key == "id")
                    read(detail.key, detail.value, Kind::Integer, into.values[LineId]);
                else if (detail.key == "name")
                    read(detail.key, detail.value, Kind::Text, into.values[LineName]);
            }
        }
    }
}

void AnswerReader::finishOrder()
{
    Order order;
    QList<Row> lineRows;
    lineRows.reserve(qsizetype(m_productLines.size() + m_comboLines.size()));
    order.lines.reserve(lineRows.capacity());
    const QVariant orderId = m_order[Id].cacheValue();
    qint64 number = 1;
    for (const std::vector<Line> *lines : {&m_productLines, &m_comboLines}) {
        for (const Line &line : *lines) {
            const Value *v = line.values;
            order.lines.append(OrderProduct{number, v[LineName].optionalText(), v[Quantity].optionalInteger(),
                                            v[LineGross].textForm(), v[LineVat].textForm(), v[LineNet].textForm()});
            lineRows.append(Row{{QStringLiteral("sNo"), number},
                                {QStringLiteral("productId"), v[LineId].cacheValue()},
                                {QStringLiteral("name"), v[LineName].cacheValue()},
                                {QStringLiteral("quantity"), v[Quantity].cacheValue()},
                                {QStringLiteral("subTotal"), v[LineGross].cacheValue()},
                                {QStringLiteral("total"), v[LineNet].cacheValue()},
                                {QStringLiteral("vatAmount"), v[LineVat].cacheValue()},
                                {QStringLiteral("order_id"), orderId}});
            ++number;
        }
    }
    order.ticketNumber = m_order[TicketNo].optionalInteger();
    order.invoiceNumber = m_order[InvoiceNumber].textForm();
    order.invoiceDate = m_order[InvoiceDate].textForm();
    order.paymentStatus = m_order[PaymentStatus].textForm();
    order.deliveryStatus = m_order[DeliveryStatus].textForm();
    order.discount = m_order[Discount].textForm();
    order.payType = m_order[PayType].textForm();
    order.grossTotal = m_order[GrossTotal].textForm();
    order.vatAmount = m_order[VatAmount].textForm();
    order.netTotal = m_order[NetTotal].textForm();

    Row row;
    row.reserve(OrderFieldCount);
    static const QList<Table> columns = orderColumns();
    bool refused = false;
    for (int field = 0; field < OrderFieldCount; ++field) {
        row.append({columns[field].columnName, m_order[field].cacheValue()});
        // The columns declared NOT NULL refuse a missing value.
        refused |= columns[field].nullSpec == QLatin1String("NOT NULL") && m_order[field].type == Value::Type::Null;
    }
    m_out.orders.append(std::move(order));
    m_out.lineRows.append(std::move(lineRows));
    if (refused)
        ++m_out.refusedOrderRows;
    else
        m_out.orderRows.append(std::move(row));
    ++m_index;
}

} // namespace

Download decode(const QByteArray &body)
{
    simdjson::dom::parser parser;
    element document;
    if (parser.parse(body.constData(), size_t(body.size())).get(document) != simdjson::SUCCESS)
        return Download{};
    simdjson::dom::array orders;
    if (document.get_array().get(orders) != simdjson::SUCCESS)
        return Download{};
    AnswerReader reader;
    reader.readOrders(orders);
    Download download = reader.take();
    download.isArray = true;
    return download;
}

} // namespace CompletedOrders

// Reads the backend's answer with completed orders as a stream: simdjson's
// on-demand parser reads one order after the other, and each order read
// whole is added to the Order records and the cache rows (texts straight
// from the parser into the rows' batches). Every value read is checked for
// its kind; the first value of a wrong kind stops reading at its order (the
// orders before it stay), and a body that is not well-formed JSON anywhere
// gives nothing at all.
#include "completedorders.h"
#include "utils/jsonstream.h"

#include <string_view>
#include <vector>

namespace CompletedOrders {

namespace {

using JsonStream::ok;
using simdjson::ondemand::json_type;

enum class Kind { Integer, Text, List, Object };

// One read value: missing or null, an integer, or text (UTF-8, in the
// parser's buffer).
struct Value
{
    enum class Type : quint8 { Null, Integer, Text } type = Type::Null;
    qint64 integer = 0;
    std::string_view utf8;

    [[nodiscard]] QString text() const { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
    [[nodiscard]] QString textForm() const
    {
        switch (type) {
        case Type::Null:
            return QStringLiteral("null");
        case Type::Integer:
            return QString::number(integer);
        case Type::Text:
            return text();
        }
        return {};
    }
    void addTo(RowBatch &batch) const
    {
        switch (type) {
        case Type::Null:
            batch.addNull();
            break;
        case Type::Integer:
            batch.addInteger(integer);
            break;
        case Type::Text:
            batch.addText(utf8);
            break;
        }
    }
    [[nodiscard]] std::optional<qint64> optionalInteger() const
    {
        return type == Type::Integer ? std::optional<qint64>(integer) : std::nullopt;
    }
    [[nodiscard]] std::optional<QString> optionalText() const
    {
        return type == Type::Text ? std::optional<QString>(text()) : std::nullopt;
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
static_assert(OrderFieldCount == kOrderColumnCount);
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

// A value of the wrong kind: reading stops at the order being read.
struct WrongKind
{
    QString where;
    Kind expected;
    const char *got;
};

QString fieldName(std::string_view key)
{
    return QStringLiteral("field \"%1\"").arg(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// True when the value is null (and reads it).
bool readNull(simdjson::ondemand::value value, json_type type)
{
    if (type != json_type::null)
        return false;
    if (!ok(value.is_null()))
        throw JsonStream::Malformed{};
    return true;
}

class AnswerReader
{
public:
    explicit AnswerReader(const std::function<void(Download &)> &afterOrder)
        : m_afterOrder(afterOrder)
    {
    }
    // The orders of the answer's list, until the first value of a wrong
    // kind; what follows it is only checked.
    void readOrders(simdjson::ondemand::array orders)
    {
        for (auto element : orders) {
            simdjson::ondemand::value order = ok(std::move(element));
            if (m_stopped)
                JsonStream::check(order);
            else
                readOrder(order); // counts the order when it is done
        }
    }
    Download take() { return std::move(m_out); }

private:
    void readOrder(simdjson::ondemand::value order);
    void readLines(std::string_view key, simdjson::ondemand::value lines, bool combos);
    void readLine(simdjson::ondemand::value line, bool combos, Line &into);
    void read(std::string_view key, simdjson::ondemand::value value, Kind kind, Value &into);
    // Notes the first value of a wrong kind of the order, and passes over it.
    void wrong(QString where, Kind expected, json_type got, simdjson::ondemand::value value);
    void finishOrder();

    const std::function<void(Download &)> &m_afterOrder;
    Download m_out;
    int m_index = 0; // of the order being read
    bool m_stopped = false;
    std::optional<WrongKind> m_wrong;
    Value m_order[OrderFieldCount];
    std::vector<Line> m_productLines;
    std::vector<Line> m_comboLines;
};

void AnswerReader::wrong(QString where, Kind expected, json_type got, simdjson::ondemand::value value)
{
    if (!m_wrong)
        m_wrong = WrongKind{std::move(where), expected, JsonStream::typeName(got)};
    JsonStream::check(value);
}

// Reads 'value' into 'into' as the kind the key holds: null reads as missing.
void AnswerReader::read(std::string_view key, simdjson::ondemand::value value, Kind kind, Value &into)
{
    const json_type type = ok(value.type());
    if (readNull(value, type)) {
        into = Value{};
        return;
    }
    // An integer beyond 64 signed bits is a number, not an integer.
    if (kind == Kind::Integer && type == json_type::number) {
        const simdjson::ondemand::number number = ok(value.get_number());
        if (number.is_int64())
            into = Value{Value::Type::Integer, number.get_int64(), {}};
        else if (!m_wrong)
            m_wrong = WrongKind{fieldName(key), kind, "number"};
        return;
    }
    if (kind == Kind::Text && type == json_type::string) {
        into = Value{Value::Type::Text, 0, ok(value.get_string())};
        return;
    }
    wrong(fieldName(key), kind, type, value);
}

void AnswerReader::readOrder(simdjson::ondemand::value order)
{
    std::fill(std::begin(m_order), std::end(m_order), Value{});
    m_productLines.clear();
    m_comboLines.clear();
    const json_type type = ok(order.type());
    if (type != json_type::object) {
        wrong(QStringLiteral("the order"), Kind::Object, type, order);
        finishOrder();
        return;
    }
    for (auto member : ok(order.get_object())) {
        simdjson::ondemand::field field = ok(std::move(member));
        const std::string_view key = ok(field.unescaped_key());
        simdjson::ondemand::value value = field.value();
        if (key == "invdetails" || key == "combo_invdetails") {
            readLines(key, value, key == "combo_invdetails");
            continue;
        }
        const auto known = std::find(std::begin(kOrderKeys), std::end(kOrderKeys), key);
        if (known == std::end(kOrderKeys)) {
            JsonStream::check(value);
            continue;
        }
        const int index = int(known - std::begin(kOrderKeys));
        read(key, value, index == Id || index == TicketNo ? Kind::Integer : Kind::Text, m_order[index]);
    }
    finishOrder();
}

void AnswerReader::readLines(std::string_view key, simdjson::ondemand::value lines, bool combos)
{
    const json_type type = ok(lines.type());
    if (readNull(lines, type))
        return; // no lines
    if (type != json_type::array) {
        wrong(fieldName(key), Kind::List, type, lines);
        return;
    }
    for (auto element : ok(lines.get_array())) {
        Line entry;
        readLine(ok(std::move(element)), combos, entry);
        (combos ? m_comboLines : m_productLines).push_back(entry);
    }
}

void AnswerReader::readLine(simdjson::ondemand::value line, bool combos, Line &into)
{
    const json_type type = ok(line.type());
    if (type != json_type::object) {
        wrong(QStringLiteral("a line"), Kind::Object, type, line);
        return;
    }
    for (auto member : ok(line.get_object())) {
        simdjson::ondemand::field field = ok(std::move(member));
        const std::string_view key = ok(field.unescaped_key());
        simdjson::ondemand::value value = field.value();
        if (key == "quantity")
            read(key, value, Kind::Integer, into.values[Quantity]);
        else if (key == "gross_total")
            read(key, value, Kind::Text, into.values[LineGross]);
        else if (key == "net_amount")
            read(key, value, Kind::Text, into.values[LineNet]);
        else if (key == "vat_amount")
            read(key, value, Kind::Text, into.values[LineVat]);
        else if (combos && key == "id")
            read(key, value, Kind::Integer, into.values[LineId]);
        else if (combos && key == "combo")
            read(key, value, Kind::Text, into.values[LineName]);
        else if (!combos && key == "product") {
            const json_type productType = ok(value.type());
            if (readNull(value, productType))
                continue; // a line without product
            if (productType != json_type::object) {
                wrong(fieldName(key), Kind::Object, productType, value);
                continue;
            }
            for (auto detail : ok(value.get_object())) {
                simdjson::ondemand::field entry = ok(std::move(detail));
                const std::string_view detailKey = ok(entry.unescaped_key());
                if (detailKey == "id")
                    read(detailKey, entry.value(), Kind::Integer, into.values[LineId]);
                else if (detailKey == "name")
                    read(detailKey, entry.value(), Kind::Text, into.values[LineName]);
                else
                    JsonStream::check(entry.value());
            }
        } else {
            JsonStream::check(value);
        }
    }
}

void AnswerReader::finishOrder()
{
    if (m_wrong) {
        m_out.error = QStringLiteral("order %1: %2: expected %3, got %4")
                          .arg(m_index)
                          .arg(m_wrong->where, QLatin1String(kindName(m_wrong->expected)), QLatin1String(m_wrong->got));
        m_stopped = true;
        return;
    }
    Order order;
    order.lines.reserve(qsizetype(m_productLines.size() + m_comboLines.size()));
    qint64 number = 1;
    for (const std::vector<Line> *lines : {&m_productLines, &m_comboLines}) {
        for (const Line &line : *lines) {
            const Value *v = line.values;
            order.lines.append(OrderProduct{number, v[LineName].optionalText(), v[Quantity].optionalInteger(),
                                            v[LineGross].textForm(), v[LineVat].textForm(), v[LineNet].textForm()});
            RowBatch &rows = m_out.lineRows;
            rows.addInteger(number);
            v[LineId].addTo(rows);
            v[LineName].addTo(rows);
            v[Quantity].addTo(rows);
            v[LineGross].addTo(rows);
            v[LineNet].addTo(rows);
            v[LineVat].addTo(rows);
            m_order[Id].addTo(rows);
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
    m_out.orders.append(std::move(order));

    // The columns declared NOT NULL refuse a missing value.
    static const QList<Table> columns = orderColumns();
    bool refused = false;
    for (int field = 0; field < OrderFieldCount; ++field)
        refused |= columns[field].nullSpec == QLatin1String("NOT NULL") && m_order[field].type == Value::Type::Null;
    if (refused) {
        ++m_out.refusedOrderRows;
    } else {
        for (const Value &value : m_order)
            value.addTo(m_out.orderRows);
    }
    ++m_index;
    if (m_afterOrder)
        m_afterOrder(m_out);
}

} // namespace

Download decode(const QByteArray &body, const std::function<void(Download &)> &afterOrder)
{
    try {
        JsonStream::Document document(body);
        if (ok(document.root().type()) != json_type::array)
            return Download{};
        AnswerReader reader(afterOrder);
        reader.readOrders(ok(document.root().get_array()));
        if (!document.atEnd())
            return Download{};
        Download download = reader.take();
        download.isArray = true;
        return download;
    } catch (const JsonStream::Malformed &) {
        return Download{};
    }
}

} // namespace CompletedOrders

// Reads the backend's answer with completed orders in one pass (a SAX reader:
// no document tree is built), straight into Order records and cache rows.
// Every value read is checked for its kind; the first value of a wrong kind
// stops reading at its order, and the rest of the answer is only checked to
// be well-formed JSON.
#include "completedorders.h"

#include <string_view>
#include <vector>

namespace CompletedOrders {

namespace {

// What a key must hold. read() accepts values only for Integer and Text; List and Object serve the
// messages of wrongKind.
enum class Kind { Integer, Text, List, Object };

// One read value: missing or null, an integer, or text.
struct Value
{
    // Null is the default, so a key absent from the answer ends up the same as one that is null.
    enum class Type : quint8 { Null, Integer, Text } type = Type::Null;
    qint64 integer = 0;
    QString text;

    [[nodiscard]] QString textForm() const
    {
        switch (type) {
        case Type::Null: return QStringLiteral("null");
        case Type::Integer: return QString::number(integer);
        case Type::Text: return text;
        }
        return {};
    }
    [[nodiscard]] QVariant cacheValue() const
    {
        switch (type) {
        case Type::Null: return QVariant();
        case Type::Integer: return QVariant::fromValue(integer);
        case Type::Text: return text;
        }
        return {};
    }
    // Text gives nullopt here, even text made of digits: nothing is converted between the kinds.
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
enum OrderField { Id, InvoiceNumber, PaymentStatus, InvoiceDate, TicketNo, DeliveryStatus, Discount, PayType,
                  GrossTotal, NetTotal, VatAmount, OrderFieldCount };
constexpr std::string_view kOrderKeys[OrderFieldCount] = {
    "id", "invoice_number", "payment_status", "invoice_date", "ticket_no", "delivery_status",
    "discount", "paytype", "gross_total", "net_total", "vat_amount"};

// Indexes Line::values. In the cache row LineGross is stored as "subTotal" and LineNet as "total".
enum LineField { LineId, LineName, Quantity, LineGross, LineNet, LineVat, LineFieldCount };

struct Line
{
    Value values[LineFieldCount];
};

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

class AnswerReader
{
public:
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // nlohmann SAX interface.
    bool null() { return scalar(Value{}, "null"); }
    bool boolean(bool) { return scalar(std::nullopt, "boolean"); }
    bool number_integer(Json::number_integer_t value) { return integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return integer(qint64(value)); }
    bool number_float(Json::number_float_t, const string_t &) { return scalar(std::nullopt, "number"); }
    bool binary(binary_t &) { return scalar(std::nullopt, "binary"); }
    bool string(string_t &text)
    {
        if (!wantsScalar())
            return scalar(std::nullopt, "string");
        Value value;
        value.type = Value::Type::Text;
        value.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return scalar(std::move(value), "string");
    }
    bool key(string_t &name);
    bool start_object(std::size_t) { return open(Kind::Object); }
    bool start_array(std::size_t) { return open(Kind::List); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

    [[nodiscard]] bool isArray() const { return m_array; }
    Download take() { return std::move(m_out); }

private:
    enum class Context { Top, Orders, Order, Lines, Line, Product, Skip };
    struct Slot
    {
        Value *value = nullptr; // where a scalar goes
        Kind kind = Kind::Text;
    };

    bool integer(qint64 number)
    {
        Value value;
        value.type = Value::Type::Integer;
        value.integer = number;
        return scalar(std::move(value), "number");
    }
    [[nodiscard]] bool wantsScalar() const
    {
        const Context context = m_contexts.back();
        return !m_stopped && m_slot.value
            && (context == Context::Order || context == Context::Line || context == Context::Product);
    }
    bool scalar(std::optional<Value> value, const char *type);
    bool open(Kind kind);
    bool close();
    void wrongKind(const QString &where, Kind expected, const char *type);
    void finishOrder();

    Download m_out;
    bool m_array = false;
    bool m_stopped = false;
    std::vector<Context> m_contexts{Context::Top};
    Slot m_slot;
    std::string m_key;
    bool m_combos = false;  // reading "combo_invdetails"
    int m_index = 0;        // of the order being read
    Value m_order[OrderFieldCount];
    std::vector<Line> m_productLines;
    std::vector<Line> m_comboLines;
    Line m_line;
};

bool AnswerReader::key(string_t &name)
{
    const std::string_view key(name);
    m_slot = Slot{};
    m_key.assign(name); // kept for a message only
    switch (m_contexts.back()) {
    case Context::Order:
        for (int field = 0; field < OrderFieldCount; ++field)
            if (key == kOrderKeys[field])
                m_slot = Slot{&m_order[field], field == Id || field == TicketNo ? Kind::Integer : Kind::Text};
        if (key == "invdetails" || key == "combo_invdetails") {
            m_slot = Slot{nullptr, Kind::List};
            m_combos = key == "combo_invdetails";
        }
        break;
    case Context::Line:
        if (key == "quantity")
            m_slot = Slot{&m_line.values[Quantity], Kind::Integer};
        else if (key == "gross_total")
            m_slot = Slot{&m_line.values[LineGross], Kind::Text};
        else if (key == "net_amount")
            m_slot = Slot{&m_line.values[LineNet], Kind::Text};
        else if (key == "vat_amount")
            m_slot = Slot{&m_line.values[LineVat], Kind::Text};
        else if (m_combos && key == "id")
            m_slot = Slot{&m_line.values[LineId], Kind::Integer};
        else if (m_combos && key == "combo")
            m_slot = Slot{&m_line.values[LineName], Kind::Text};
        else if (!m_combos && key == "product")
            m_slot = Slot{nullptr, Kind::Object};
        break;
    case Context::Product:
        if (key == "id")
            m_slot = Slot{&m_line.values[LineId], Kind::Integer};
        else if (key == "name")
            m_slot = Slot{&m_line.values[LineName], Kind::Text};
        break;
    default:
        break;
    }
    return true;
}

void AnswerReader::wrongKind(const QString &where, Kind expected, const char *type)
{
    m_out.error = QStringLiteral("order %1: %2: expected %3, got %4")
                      .arg(m_index)
                      .arg(where, QLatin1String(kindName(expected)), QLatin1String(type));
    m_stopped = true;
}

bool AnswerReader::scalar(std::optional<Value> value, const char *type)
{
    switch (m_contexts.back()) {
    case Context::Top:
        return false; // not a list
    case Context::Orders:
        if (!m_stopped)
            wrongKind(QStringLiteral("the order"), Kind::Object, type);
        return true;
    case Context::Lines:
        if (!m_stopped)
            wrongKind(QStringLiteral("a line"), Kind::Object, type);
        return true;
    case Context::Order:
    case Context::Line:
    case Context::Product:
        break;
    case Context::Skip:
        return true;
    }
    if (m_stopped || (!m_slot.value && m_slot.kind != Kind::List && m_slot.kind != Kind::Object))
        return true; // a key that is not read
    if (value && value->type == Value::Type::Null) {
        if (m_slot.value)
            *m_slot.value = Value{};
        return true;
    }
    const bool fits = value && m_slot.value
        && ((m_slot.kind == Kind::Integer && value->type == Value::Type::Integer)
            || (m_slot.kind == Kind::Text && value->type == Value::Type::Text));
    if (!fits) {
        wrongKind(QStringLiteral("field \"%1\"").arg(QString::fromStdString(m_key)), m_slot.kind, type);
        return true;
    }
    *m_slot.value = std::move(*value);
    return true;
}

bool AnswerReader::open(Kind kind)
{
    const Context context = m_contexts.back();
    Context next = Context::Skip;
    const char *type = kind == Kind::Object ? "object" : "array";
    switch (context) {
    case Context::Top:
        if (kind != Kind::List)
            return false; // not a list
        m_array = true;
        next = Context::Orders;
        break;
    case Context::Orders:
        if (m_stopped)
            break;
        if (kind != Kind::Object) {
            wrongKind(QStringLiteral("the order"), Kind::Object, type);
            break;
        }
        std::fill(std::begin(m_order), std::end(m_order), Value{});
        m_productLines.clear();
        m_comboLines.clear();
        next = Context::Order;
        break;
    case Context::Lines:
        if (m_stopped)
            break;
        if (kind != Kind::Object) {
            wrongKind(QStringLiteral("a line"), Kind::Object, type);
            break;
        }
        m_line = Line{};
        next = Context::Line;
        break;
    case Context::Order:
    case Context::Line:
    case Context::Product:
        if (m_stopped || (!m_slot.value && m_slot.kind == Kind::Text))
            break; // a key that is not read
        if (m_slot.value || m_slot.kind != kind) {
            wrongKind(QStringLiteral("field \"%1\"").arg(QString::fromStdString(m_key)), m_slot.kind, type);
            break;
        }
        next = kind == Kind::List ? Context::Lines : Context::Product;
        break;
    case Context::Skip:
        break;
    }
    m_slot = Slot{};
    m_contexts.push_back(next);
    return true;
}

bool AnswerReader::close()
{
    const Context context = m_contexts.back();
    m_contexts.pop_back();
    m_slot = Slot{};
    if (m_stopped)
        return true;
    if (context == Context::Line)
        (m_combos ? m_comboLines : m_productLines).push_back(std::move(m_line));
    else if (context == Context::Order)
        finishOrder();
    return true;
}

// Turns the buffers into one Order, its line rows and its order row. The work is done on locals,
// and m_out is extended at the end.
void AnswerReader::finishOrder()
{
    Order order;
    QList<Row> lineRows;
    lineRows.reserve(qsizetype(m_productLines.size() + m_comboLines.size()));
    order.lines.reserve(lineRows.capacity());
    // May be null when the order has no id; its lines are then cached with a null order_id.
    const QVariant orderId = m_order[Id].cacheValue();
    // Numbering starts at 1 and runs on across both lists, products first: two products and one
    // combo get 1, 2 and 3.
    qint64 number = 1;
    for (const std::vector<Line> *lines : {&m_productLines, &m_comboLines}) {
        for (const Line &line : *lines) {
            const Value *v = line.values;
            // OrderProduct is filled by position, gross, VAT, net, while the row below names its
            // columns and puts net before VAT. Swapping two amounts here would still compile.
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
    // Built once, on the first finished order, since the declarations do not change.
    static const QList<Table> columns = orderColumns();
    bool refused = false;
    // A null discount, declared NOT NULL, sets refused; a null invoice_number does not. The row is
    // filled to the end either way and dropped below if refused.
    for (int field = 0; field < OrderFieldCount; ++field) {
        row.append({columns[field].columnName, m_order[field].cacheValue()});
        // The columns declared NOT NULL refuse a missing value.
        refused |= columns[field].nullSpec == QLatin1String("NOT NULL") && m_order[field].type == Value::Type::Null;
    }
    m_out.orders.append(std::move(order));
    // Appends the elements of the list, so the lines of all orders form one flat list, tied to
    // their orders by order_id.
    m_out.lineRows.append(std::move(lineRows));
    if (refused)
        ++m_out.refusedOrderRows;
    else
        m_out.orderRows.append(std::move(row));
    // Counts refused orders too, which keeps the index equal to the position in the answer.
    ++m_index;
}

} // namespace

Download decode(const QByteArray &body)
{
    AnswerReader reader;
    const bool wellFormed = Json::sax_parse(body.constBegin(), body.constEnd(), &reader);
    if (!wellFormed || !reader.isArray())
        return Download{};
    Download download = reader.take();
    download.isArray = true;
    return download;
}

} // namespace CompletedOrders

#include "productdecoder.h"
#include "utils/errors.h"
#include "utils/numbertext.h"

#include <nlohmann/json.hpp>
#include <limits>

namespace {

using Sax = nlohmann::json_sax<nlohmann::json>;

// One field of a product as read: its kind, and its value when it is an
// integer or text.
struct Value
{
    enum Kind { Missing, Null, Boolean, Integer, Number, Text, Object, List };
    Kind kind = Missing;
    qint64 integer = 0;
    std::string text;
};

QString typeName(Value::Kind kind)
{
    // The words are JSON's own type names, for error messages. An absent field is reported as
    // "null" too.
    switch (kind) {
    case Value::Missing:
    case Value::Null:
        return QStringLiteral("null");
    case Value::Boolean:
        return QStringLiteral("boolean");
    case Value::Integer:
    case Value::Number:
        return QStringLiteral("number");
    case Value::Text:
        return QStringLiteral("string");
    case Value::Object:
        return QStringLiteral("object");
    case Value::List:
        return QStringLiteral("array");
    }
    return {};
}

// FieldCount sizes the slot array, so a new field goes before it and also needs its key in
// fieldOf. Other has the same value, one past the last slot, and must never be used as an index.
enum Field { Id, Code, Name, Price, Image, Vat, Category, FieldCount, Other = FieldCount };

Field fieldOf(const std::string &key)
{
    static const std::pair<const char *, Field> known[] = {
        {"id", Id}, {"item_code", Code}, {"name", Name}, {"sales_price", Price},
        {"image", Image}, {"vat_percentage", Vat}, {"category", Category}};
    for (const auto &[name, field] : known)
        if (key == name)
            return field;
    return Other;
}

// Does not return, so callers can go on as if the kind were right.
[[noreturn]] void wrongKind(const char *field, const char *expected, const Value &value)
{
    throw JsonError(QStringLiteral("field \"%1\": expected %2, got %3")
                        .arg(QLatin1String(field), QLatin1String(expected), typeName(value.kind)));
}

QString text(const Value &value)
{
    // Copies the characters, so the result outlives the parser. The length is passed along because
    // a string_view need not end in a null character.
    return QString::fromUtf8(value.text.data(), qsizetype(value.text.size()));
}

std::optional<QString> optionalText(const Value &value, const char *field)
{
    // An absent field and an explicit null mean the same here; a number or any other kind is still
    // an error.
    if (value.kind == Value::Missing || value.kind == Value::Null)
        return std::nullopt;
    if (value.kind != Value::Text)
        wrongKind(field, "text", value);
    return text(value);
}

QString requiredText(const Value &value, const char *field)
{
    // Absent and null fail as well. A price written as the number 12.5 is refused with "expected
    // text, got number"; it must be "12.5".
    if (value.kind != Value::Text)
        wrongKind(field, "text", value);
    return text(value);
}

// "combo", the text form of the group's id, or "0" for no group.
QString categoryOf(const Value &category, const Value &groupId)
{
    switch (category.kind) {
    case Value::Missing:
    case Value::Null:
        return QStringLiteral("0");
    case Value::Text:
        if (category.text == "combo")
            return QStringLiteral("combo");
        throw JsonError(QStringLiteral("field \"category\": expected \"combo\", an object with \"id\" or null, got \"%1\"")
                            .arg(text(category).left(40)));
    case Value::Object:
        if (groupId.kind == Value::Integer)
            return QString::number(groupId.integer);
        if (groupId.kind == Value::Text)
            return text(groupId);
        throw JsonError(QStringLiteral("field \"category\": its \"id\" must be an integer, got %1").arg(typeName(groupId.kind)));
    default:
        throw JsonError(QStringLiteral("field \"category\": expected \"combo\", an object with \"id\" or null, got %1")
                            .arg(typeName(category.kind)));
    }
}

Products productFrom(const Value (&fields)[FieldCount], const Value &groupId)
{
    Products product;
    // The checks run in a fixed order and stop at the first failure, so a product with several bad
    // fields reports one of them.
    if (fields[Id].kind != Value::Integer)
        wrongKind("id", "an integer", fields[Id]);
    product.id = fields[Id].integer;
    product.code = optionalText(fields[Code], "item_code");
    product.name = optionalText(fields[Name], "name");
    product.price = requiredText(fields[Price], "sales_price");
    product.image = optionalText(fields[Image], "image").value_or(QStringLiteral("/dummy.png"));
    const QString vat = requiredText(fields[Vat], "vat_percentage");
    // The VAT rate arrives as text and is stored as a number. The error carries the full text as
    // its source, while the message shows at most 40 characters.
    const std::optional<double> parsed = NumberText::tryParseDouble(vat);
    if (!parsed)
        throw FormatError(vat, QStringLiteral("Invalid double: \"vat_percentage\" is \"%1\"").arg(vat.left(40)));
    product.vat = *parsed;
    product.category = categoryOf(fields[Category], groupId);
    product.isActive = 0;
    return product;
}

// Follows the events of the parser through the list: the list (depth 1),
// a product object (depth 2), its category object (depth 3). Values nested
// anywhere else are skipped.
class Handler final : public Sax
{
public:
    explicit Handler(const std::function<void(Products &&)> &sink) : m_sink(sink) {}

    bool null() override { return scalar(Value{Value::Null, 0, {}}); }
    bool boolean(bool) override { return scalar(Value{Value::Boolean, 0, {}}); }
    bool number_integer(number_integer_t value) override { return scalar(Value{Value::Integer, value, {}}); }
    bool number_unsigned(number_unsigned_t value) override
    {
        if (value > number_unsigned_t(std::numeric_limits<qint64>::max()))
            return scalar(Value{Value::Number, 0, {}});
        return scalar(Value{Value::Integer, qint64(value), {}});
    }
    bool number_float(number_float_t, const string_t &) override { return scalar(Value{Value::Number, 0, {}}); }
    bool string(string_t &value) override { return scalar(Value{Value::Text, 0, std::move(value)}); }
    bool binary(binary_t &) override { return scalar(Value{Value::Number, 0, {}}); }

    bool key(string_t &key) override
    {
        if (m_skip > 0)
            return true;
        if (m_depth == 2)
            m_field = fieldOf(key);
        else if (m_depth == 3)
            m_groupIdKey = key == "id";
        return true;
    }

    bool start_object(std::size_t) override { return nested(Value::Object); }
    bool start_array(std::size_t) override { return nested(Value::List); }

    bool end_object() override
    {
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        if (m_depth == 2)
            finishProduct();
        --m_depth;
        return true;
    }
    bool end_array() override
    {
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        --m_depth;
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    [[noreturn]] void notAnObject(Value::Kind kind) const
    {
        throw JsonError(QStringLiteral("product %1: product: expected an object, got %2").arg(m_index).arg(typeName(kind)));
    }

    bool scalar(Value value)
    {
        if (m_skip > 0)
            return true;
        switch (m_depth) {
        case 0:
            throw JsonError(QStringLiteral("product: expected a list, got %1").arg(typeName(value.kind)));
        case 1:
            notAnObject(value.kind);
        case 2:
            if (m_field != Other)
                m_fields[m_field] = std::move(value);
            break;
        case 3:
            if (m_groupIdKey)
                m_groupId = std::move(value);
            break;
        }
        return true;
    }

    bool nested(Value::Kind kind)
    {
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        switch (m_depth) {
        case 0:
            if (kind != Value::List)
                throw JsonError(QStringLiteral("product: expected a list, got object"));
            m_depth = 1;
            return true;
        case 1:
            if (kind != Value::Object)
                notAnObject(kind);
            startProduct();
            m_depth = 2;
            return true;
        case 2:
            if (m_field == Category && kind == Value::Object) {
                m_fields[Category].kind = Value::Object;
                m_groupId = Value{};
                m_depth = 3;
                return true;
            }
            if (m_field != Other)
                m_fields[m_field].kind = kind;
            m_skip = 1;
            return true;
        default:
            if (m_groupIdKey)
                m_groupId.kind = kind;
            m_skip = 1;
            return true;
        }
    }

    void startProduct()
    {
        for (Value &field : m_fields)
            field = Value{};
        m_groupId = Value{};
        m_field = Other;
    }

    void finishProduct()
    {
        Products product;
        try {
            product = productFrom(m_fields, m_groupId);
        } catch (const FormatError &e) {
            throw FormatError(e.source(), QStringLiteral("product %1: %2").arg(m_index).arg(e.message()));
        } catch (const TarvikError &e) {
            throw JsonError(QStringLiteral("product %1: %2").arg(m_index).arg(e.message()));
        }
        m_sink(std::move(product));
        ++m_index;
    }

    const std::function<void(Products &&)> &m_sink;
    int m_depth = 0;
    int m_skip = 0;
    qsizetype m_index = 0;
    Value m_fields[FieldCount];
    Value m_groupId;
    Field m_field = Other;
    bool m_groupIdKey = false;
};

} // namespace

namespace ProductDecoder {

void decode(const QByteArray &body, const std::function<void(Products &&)> &sink)
{
    if (body.isEmpty())
        throw JsonError(QStringLiteral("answer is empty, expected JSON"));
    Handler handler(sink);
    if (!nlohmann::json::sax_parse(body.constBegin(), body.constEnd(), &handler)) {
        const QString start = QString::fromUtf8(body.left(40)).simplified();
        throw JsonError(QStringLiteral("answer is not JSON (starts with \"%1\")").arg(start));
    }
}

} // namespace ProductDecoder

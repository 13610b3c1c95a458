#include "productdecoder.h"
#include "utils/errors.h"
#include "utils/numbertext.h"
#include "utils/log.h"

#include <simdjson.h>
#include <string_view>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// One field of a product as read: its kind, and its value when it is an
// integer or text. Text points into the parser's string buffer.
struct Value
{
    enum Kind { Missing, Null, Boolean, Integer, Number, Text, Object, List };
    Kind kind = Missing;
    qint64 integer = 0;
    std::string_view text;
};

QString typeName(Value::Kind kind)
{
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

// An integer beyond 64 signed bits counts as a number, not an integer.
Value valueOf(element value)
{
    switch (value.type()) {
    case element_type::ARRAY:
        return Value{Value::List, 0, {}};
    case element_type::OBJECT:
        return Value{Value::Object, 0, {}};
    case element_type::INT64:
        return Value{Value::Integer, value.get_int64().value_unsafe(), {}};
    case element_type::UINT64:
    case element_type::DOUBLE:
        return Value{Value::Number, 0, {}};
    case element_type::STRING:
        return Value{Value::Text, 0, value.get_string().value_unsafe()};
    case element_type::BOOL:
        return Value{Value::Boolean, 0, {}};
    case element_type::NULL_VALUE:
        return Value{Value::Null, 0, {}};
    }
    return {};
}

enum Field { Id, Code, Name, Price, Image, Vat, Category, FieldCount, Other = FieldCount };

Field fieldOf(std::string_view key)
{
    static constexpr std::pair<std::string_view, Field> known[] = {
        {"id", Id},       {"item_code", Code},     {"name", Name},        {"sales_price", Price},
        {"image", Image}, {"vat_percentage", Vat}, {"category", Category}};
    for (const auto &[name, field] : known)
        if (key == name)
            return field;
    return Other;
}

[[noreturn]] void wrongKind(const char *field, const char *expected, const Value &value)
{
    throw JsonError(QStringLiteral("field \"%1\": expected %2, got %3")
                        .arg(QLatin1String(field), QLatin1String(expected), typeName(value.kind)));
}

QString text(const Value &value)
{
    return QString::fromUtf8(value.text.data(), qsizetype(value.text.size()));
}

std::optional<QString> optionalText(const Value &value, const char *field)
{
    if (value.kind == Value::Missing || value.kind == Value::Null)
        return std::nullopt;
    if (value.kind != Value::Text)
        wrongKind(field, "text", value);
    return text(value);
}

QString requiredText(const Value &value, const char *field)
{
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
        throw JsonError(
            QStringLiteral("field \"category\": expected \"combo\", an object with \"id\" or null, got \"%1\"")
                .arg(text(category).left(40)));
    case Value::Object:
        if (groupId.kind == Value::Integer)
            return QString::number(groupId.integer);
        if (groupId.kind == Value::Text)
            return text(groupId);
        throw JsonError(
            QStringLiteral("field \"category\": its \"id\" must be an integer, got %1").arg(typeName(groupId.kind)));
    default:
        throw JsonError(QStringLiteral("field \"category\": expected \"combo\", an object with \"id\" or null, got %1")
                            .arg(typeName(category.kind)));
    }
}

Products productFrom(const Value (&fields)[FieldCount], const Value &groupId)
{
    Products product;
    if (fields[Id].kind != Value::Integer)
        wrongKind("id", "an integer", fields[Id]);
    product.id = fields[Id].integer;
    product.code = optionalText(fields[Code], "item_code");
    product.name = optionalText(fields[Name], "name");
    product.price = requiredText(fields[Price], "sales_price");
    product.image = optionalText(fields[Image], "image").value_or(QStringLiteral("/dummy.png"));
    const QString vat = requiredText(fields[Vat], "vat_percentage");
    const std::optional<double> parsed = NumberText::tryParseDouble(vat);
    if (!parsed)
        throw FormatError(vat, QStringLiteral("Invalid double: \"vat_percentage\" is \"%1\"").arg(vat.left(40)));
    product.vat = *parsed;
    product.category = categoryOf(fields[Category], groupId);
    product.isActive = 0;
    return product;
}

// The product of one element of the list. Fields the client does not read
// are passed over, whatever their shape; of a repeated field the last wins.
Products productOf(element item, qsizetype index)
{
    simdjson::dom::object object;
    if (item.get_object().get(object) != simdjson::SUCCESS)
        throw JsonError(QStringLiteral("product %1: product: expected an object, got %2")
                            .arg(index)
                            .arg(typeName(valueOf(item).kind)));
    Value fields[FieldCount];
    Value groupId;
    for (const auto [key, value] : object) {
        const Field field = fieldOf(key);
        if (field == Other)
            continue;
        fields[field] = valueOf(value);
        if (field == Category && value.is_object()) {
            groupId = Value{};
            const simdjson::dom::object group = value.get_object().value_unsafe();
            for (const auto [groupKey, groupValue] : group)
                if (groupKey == "id")
                    groupId = valueOf(groupValue);
        }
    }
    try {
        return productFrom(fields, groupId);
    } catch (const FormatError &e) {
        throw FormatError(e.source(), QStringLiteral("product %1: %2").arg(index).arg(e.message()));
    } catch (const TarvikError &e) {
        throw JsonError(QStringLiteral("product %1: %2").arg(index).arg(e.message()));
    }
}

} // namespace

namespace ProductDecoder {

void decode(const QByteArray &body, const std::function<void(Products &&)> &sink)
{
    if (body.isEmpty())
        throw JsonError(QStringLiteral("answer is empty, expected JSON"));
    simdjson::dom::parser parser;
    element root;
    if (parser.parse(body.constData(), size_t(body.size())).get(root) != simdjson::SUCCESS) {
        const QString start = QString::fromUtf8(body.left(40)).simplified();
        throw JsonError(QStringLiteral("answer is not JSON (starts with \"%1\")").arg(start));
    }
    simdjson::dom::array list;
    if (root.get_array().get(list) != simdjson::SUCCESS)
        throw JsonError(QStringLiteral("product: expected a list, got %1").arg(typeName(valueOf(root).kind)));
    qsizetype index = 0;
    for (const element item : list) {
        Products product = productOf(item, index++);
        // A price of "NaN" or "Infinity" would reach every total and order
        // document: that product is left out, the rest of the list stays.
        if (NumberText::spellsNonFinite(product.price)) {
            qCWarning(lcTarvik).noquote()
                << "product" << product.id.value_or(0) << "left out of the catalogue: its price"
                << product.price.left(40) << "is not a finite number";
            continue;
        }
        sink(std::move(product));
    }
}

} // namespace ProductDecoder

#include "productdecoder.h"
#include "utils/errors.h"
#include "utils/jsonstream.h"
#include "utils/log.h"
#include "utils/numbertext.h"

#include <charconv>

namespace {

using JsonStream::ok;
using simdjson::ondemand::json_type;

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

// Reads a value whole. An integer beyond 64 signed bits counts as a number,
// not an integer; a container is checked to its end.
Value read(simdjson::ondemand::value value)
{
    switch (ok(value.type())) {
    case json_type::array:
        JsonStream::check(value);
        return Value{Value::List, 0, {}};
    case json_type::object:
        JsonStream::check(value);
        return Value{Value::Object, 0, {}};
    case json_type::number: {
        const simdjson::ondemand::number number = ok(value.get_number());
        return number.is_int64() ? Value{Value::Integer, number.get_int64(), {}} : Value{Value::Number, 0, {}};
    }
    case json_type::string:
        return Value{Value::Text, 0, ok(value.get_string())};
    case json_type::boolean:
        ok(value.get_bool());
        return Value{Value::Boolean, 0, {}};
    case json_type::null:
        if (!ok(value.is_null()))
            throw JsonStream::Malformed{};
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

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::optional<std::string_view> optionalText(const Value &value, const char *field)
{
    if (value.kind == Value::Missing || value.kind == Value::Null)
        return std::nullopt;
    if (value.kind != Value::Text)
        wrongKind(field, "text", value);
    return value.text;
}

std::string_view requiredText(const Value &value, const char *field)
{
    if (value.kind != Value::Text)
        wrongKind(field, "text", value);
    return value.text;
}

// The fields of one product object, the category's group id among them.
// Fields the client does not read are checked and passed over, whatever
// their shape; of a repeated field the last wins.
struct Read
{
    Value fields[FieldCount];
    Value groupId;
    char number[24]; // the text of an integer group id
};

void readObject(simdjson::ondemand::object object, Read &into)
{
    for (auto member : object) {
        simdjson::ondemand::field entry = ok(std::move(member));
        const Field field = fieldOf(ok(entry.unescaped_key()));
        simdjson::ondemand::value value = entry.value();
        if (field == Other) {
            JsonStream::check(value);
            continue;
        }
        if (field != Category || ok(value.type()) != json_type::object) {
            into.fields[field] = read(value);
            continue;
        }
        into.fields[Category] = Value{Value::Object, 0, {}};
        into.groupId = Value{};
        for (auto groupMember : ok(value.get_object())) {
            simdjson::ondemand::field groupEntry = ok(std::move(groupMember));
            const std::string_view key = ok(groupEntry.unescaped_key());
            if (key == "id")
                into.groupId = read(groupEntry.value());
            else
                JsonStream::check(groupEntry.value());
        }
    }
}

// "combo", the text form of the group's id, or "0" for no group.
std::string_view categoryOf(Read &read)
{
    const Value &category = read.fields[Category];
    const Value &groupId = read.groupId;
    switch (category.kind) {
    case Value::Missing:
    case Value::Null:
        return "0";
    case Value::Text:
        if (category.text == "combo")
            return "combo";
        throw JsonError(
            QStringLiteral("field \"category\": expected \"combo\", an object with \"id\" or null, got \"%1\"")
                .arg(text(category.text).left(40)));
    case Value::Object:
        if (groupId.kind == Value::Integer) {
            const auto end = std::to_chars(std::begin(read.number), std::end(read.number), groupId.integer).ptr;
            return std::string_view(read.number, size_t(end - read.number));
        }
        if (groupId.kind == Value::Text)
            return groupId.text;
        throw JsonError(
            QStringLiteral("field \"category\": its \"id\" must be an integer, got %1").arg(typeName(groupId.kind)));
    default:
        throw JsonError(QStringLiteral("field \"category\": expected \"combo\", an object with \"id\" or null, got %1")
                            .arg(typeName(category.kind)));
    }
}

// The checks, in the order the fields are listed.
ProductDecoder::Fields fieldsOf(Read &read)
{
    const Value(&fields)[FieldCount] = read.fields;
    ProductDecoder::Fields product;
    if (fields[Id].kind != Value::Integer)
        wrongKind("id", "an integer", fields[Id]);
    product.id = fields[Id].integer;
    product.code = optionalText(fields[Code], "item_code");
    product.name = optionalText(fields[Name], "name");
    product.price = text(requiredText(fields[Price], "sales_price"));
    product.image = optionalText(fields[Image], "image").value_or("/dummy.png");
    const QString vat = text(requiredText(fields[Vat], "vat_percentage"));
    const std::optional<double> parsed = NumberText::tryParseDouble(vat);
    if (!parsed)
        throw FormatError(vat, QStringLiteral("Invalid double: \"vat_percentage\" is \"%1\"").arg(vat.left(40)));
    product.vat = *parsed;
    product.category = categoryOf(read);
    return product;
}

// The product of one element of the list, handed to the sink.
void readProduct(simdjson::ondemand::value item, qsizetype index,
                 const std::function<void(const ProductDecoder::Fields &)> &sink)
{
    const json_type type = ok(item.type());
    if (type != json_type::object) {
        JsonStream::check(item);
        throw JsonError(QStringLiteral("product %1: product: expected an object, got %2")
                            .arg(index)
                            .arg(QLatin1String(JsonStream::typeName(type))));
    }
    Read read;
    readObject(ok(item.get_object()), read);
    std::optional<ProductDecoder::Fields> product;
    try {
        product = fieldsOf(read);
    } catch (const FormatError &e) {
        throw FormatError(e.source(), QStringLiteral("product %1: %2").arg(index).arg(e.message()));
    } catch (const TarvikError &e) {
        throw JsonError(QStringLiteral("product %1: %2").arg(index).arg(e.message()));
    }
    // A price of "NaN" or "Infinity" would reach every total and order
    // document: that product is left out, the rest of the list stays.
    if (NumberText::spellsNonFinite(product->price)) {
        qCWarning(lcTarvik).noquote() << "product" << product->id << "left out of the catalogue: its price"
                                      << product->price.left(40) << "is not a finite number";
        return;
    }
    sink(*product);
}

[[noreturn]] void notJson(const QByteArray &body)
{
    const QString start = QString::fromUtf8(body.left(40)).simplified();
    throw JsonError(QStringLiteral("answer is not JSON (starts with \"%1\")").arg(start));
}

} // namespace

namespace ProductDecoder {

void decode(const QByteArray &body, const std::function<void(const Fields &)> &sink)
{
    if (body.isEmpty())
        throw JsonError(QStringLiteral("answer is empty, expected JSON"));
    try {
        JsonStream::Document document(body);
        const json_type type = ok(document.root().type());
        if (type != json_type::array) {
            document.checkRoot();
            throw JsonError(
                QStringLiteral("product: expected a list, got %1").arg(QLatin1String(JsonStream::typeName(type))));
        }
        // The first product of the wrong shape ends the list; the rest of
        // the body is still read, for a fault that refuses it all.
        std::exception_ptr refused;
        qsizetype index = 0;
        for (auto element : ok(document.root().get_array())) {
            simdjson::ondemand::value item = ok(std::move(element));
            if (refused) {
                JsonStream::check(item);
                continue;
            }
            try {
                readProduct(item, index++, sink);
            } catch (const TarvikError &) {
                refused = std::current_exception();
            }
        }
        if (!document.atEnd())
            throw JsonStream::Malformed{};
        if (refused)
            std::rethrow_exception(refused);
    } catch (const JsonStream::Malformed &) {
        notJson(body);
    }
}

Products record(const Fields &fields)
{
    const auto optionalText = [](const std::optional<std::string_view> &value) -> std::optional<QString> {
        return value ? std::optional<QString>(text(*value)) : std::nullopt;
    };
    Products product;
    product.id = fields.id;
    product.code = optionalText(fields.code);
    product.name = optionalText(fields.name);
    product.price = fields.price;
    product.image = text(fields.image);
    product.category = text(fields.category);
    product.vat = fields.vat;
    product.isActive = 0;
    return product;
}

} // namespace ProductDecoder

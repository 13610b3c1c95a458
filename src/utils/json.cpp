/*
 * Turns answer bytes into JSON values and reads typed fields out of them, reporting a wrong shape
 * as a JsonError. The field readers go through member, which gives null for a missing field, so
 * missing and null are treated alike. The require readers for integers and text build on the
 * optional ones and throw where those answer nothing.
 */
#include "json.h"
#include "errors.h"
#include "numbertext.h"

#include <limits>

namespace JsonUtil {

namespace {
QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// Backend answers nest a few levels. Copying, comparing and writing a value
// recurse once per level, so a hostile or broken answer nested thousands of
// levels deep would overflow the stack: it is refused before decoding.
constexpr int kMaxDepth = 512;

// Counts open brackets in one pass without recursion. Whether brackets match is left to the
// parser; here 512 open levels pass and the 513th is refused.
bool nestsTooDeep(const QByteArray &body)
{
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : body) {
        // Brackets inside a text do not nest, so they are skipped. The escape flag covers just one
        // character: in "a\"[" the escaped quote does not end the text.
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"')
            inText = true;
        else if ((c == '[' || c == '{') && ++depth > kMaxDepth)
            return true;
        else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

// Being noreturn, it lets requireInt and requireString end in this call without a return value.
[[noreturn]] void wrongKind(std::string_view key, const char *expected, const Json &value)
{
    throw JsonError(QStringLiteral("field \"%1\": expected %2, got %3")
                        .arg(keyText(key), QLatin1String(expected), typeName(value)));
}
} // namespace

QString typeName(const Json &value)
{
    // The library has one name for all numbers, so 1.5 in an integer field is reported as
    // "expected an integer, got number".
    return QString::fromLatin1(value.type_name());
}

Json parse(const QByteArray &body)
{
    if (nestsTooDeep(body))
        throw JsonError(QStringLiteral("answer nests deeper than %1 levels").arg(kMaxDepth));
    // With exceptions switched off, the parser marks bad input as a discarded value, which becomes
    // a JsonError below.
    Json value = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (value.is_discarded()) {
        const QString start = QString::fromUtf8(body.left(40)).simplified();
        throw JsonError(body.isEmpty() ? QStringLiteral("answer is empty, expected JSON")
                                       : QStringLiteral("answer is not JSON (starts with \"%1\")").arg(start));
    }
    return value;
}

QByteArray dump(const Json &value)
{
    // Invalid UTF-8 in a text is written as the replacement character; the library's default
    // handler would throw instead.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Hands back the reference it was given, so the result lives only as long as the caller's value.
const Json &requireArray(const Json &value, std::string_view what)
{
    if (!value.is_array())
        throw JsonError(QStringLiteral("%1: expected a list, got %2").arg(keyText(what), typeName(value)));
    return value;
}

const Json &requireObject(const Json &value, std::string_view what)
{
    if (!value.is_object())
        throw JsonError(QStringLiteral("%1: expected an object, got %2").arg(keyText(what), typeName(value)));
    return value;
}

const Json &member(const Json &object, std::string_view key)
{
    // Static, so that the reference returned for a missing field stays valid after the call.
    static const Json null;
    requireObject(object, "answer");
    auto it = object.find(key);
    return it == object.end() ? null : *it;
}

std::optional<qint64> optionalInt(const Json &object, std::string_view key)
{
    const Json &value = member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number_integer())
        wrongKind(key, "an integer", value);
    // The library keeps large positive integers as unsigned: 9223372036854775808 is one above the
    // qint64 maximum and would turn negative in the conversion below.
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        throw JsonError(QStringLiteral("field \"%1\": the integer %2 is out of range")
                            .arg(keyText(key), QString::number(value.get<quint64>())));
    return value.get<qint64>();
}

std::optional<QString> optionalString(const Json &object, std::string_view key)
{
    const Json &value = member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongKind(key, "text", value);
    return QString::fromStdString(value.get<std::string>());
}

qint64 requireInt(const Json &object, std::string_view key)
{
    if (auto value = optionalInt(object, key))
        return *value;
    // Reached only for a missing or null field, since optionalInt has already thrown for other
    // kinds; the message therefore ends in "got null".
    wrongKind(key, "an integer", member(object, key));
}

QString requireString(const Json &object, std::string_view key)
{
    if (auto value = optionalString(object, key))
        return *value;
    wrongKind(key, "text", member(object, key));
}

bool requireBool(const Json &object, std::string_view key)
{
    const Json &value = member(object, key);
    // A missing field arrives here as null and fails this same test.
    if (!value.is_boolean())
        wrongKind(key, "true or false", value);
    return value.get<bool>();
}

QVariant toPreference(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Unsigned is tested first because is_number_integer is also true for unsigned values; read as
    // qint64, those above its maximum would change.
    if (value.is_number_unsigned())
        return QVariant::fromValue(value.get<quint64>());
    if (value.is_number_integer())
        return QVariant::fromValue(value.get<qint64>());
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>();
    return QVariant(); // null, list or object: not text
}

QString textForm(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("null");
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    // Only floating-point values are left here, so 2 reads "2" while 2.0 reads "2.0".
    if (value.is_number())
        return NumberText::shortest(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // Lists and objects are shown as compact JSON.
    return QString::fromStdString(value.dump());
}

} // namespace JsonUtil

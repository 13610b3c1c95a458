// Decoding of backend answers with clear errors: every reader names the field
// and the kind it expected, so a wrong shape never goes unnoticed.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

using Json = nlohmann::ordered_json;

namespace JsonUtil {

// Decodes a whole answer body; throws JsonError when it is not JSON or nests
// deeper than any answer does (512 levels).
[[nodiscard]] Json parse(const QByteArray &body);
// Compact UTF-8 text, keys in their order.
[[nodiscard]] QByteArray dump(const Json &value);

// The value must be an array / an object; throws JsonError otherwise.
const Json &requireArray(const Json &value, std::string_view what);
const Json &requireObject(const Json &value, std::string_view what);

// Field readers of an object. "require" throws when the field is missing,
// null or of another kind; "optional" answers nothing for missing or null and
// throws only for another kind.
[[nodiscard]] qint64 requireInt(const Json &object, std::string_view key);
[[nodiscard]] QString requireString(const Json &object, std::string_view key);
[[nodiscard]] bool requireBool(const Json &object, std::string_view key);
[[nodiscard]] std::optional<qint64> optionalInt(const Json &object, std::string_view key);
[[nodiscard]] std::optional<QString> optionalString(const Json &object, std::string_view key);
// The field itself (null when missing); throws when 'object' is no object.
[[nodiscard]] const Json &member(const Json &object, std::string_view key);

// A value handed to the preference store: text stays text, anything else
// (number, null, list) becomes a non-text QVariant that the store refuses.
[[nodiscard]] QVariant toPreference(const Json &value);

// Text form of a value for display: text as is, numbers in decimal, null as "null".
[[nodiscard]] QString textForm(const Json &value);

[[nodiscard]] QString typeName(const Json &value);

} // namespace JsonUtil

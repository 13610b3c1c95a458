#include "orderstorefile.h"
#include "utils/json.h"

#include <QHash>
#include <simdjson.h>
#include <string_view>

namespace OrderStoreFile {

namespace {

// The text of a member's value as it stands in the file.
bool rawText(simdjson::ondemand::value &value, std::string_view &text)
{
    simdjson::ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS)
        return false;
    if (type == simdjson::ondemand::json_type::object) {
        simdjson::ondemand::object object;
        return value.get_object().get(object) == simdjson::SUCCESS && object.raw_json().get(text) == simdjson::SUCCESS;
    }
    if (type == simdjson::ondemand::json_type::array) {
        simdjson::ondemand::array array;
        return value.get_array().get(array) == simdjson::SUCCESS && array.raw_json().get(text) == simdjson::SUCCESS;
    }
    text = value.raw_json_token();
    return true;
}

} // namespace

// simdjson checks the whole text first, then hands out the members' text
// without building them.
std::optional<Entries> read(const QByteArray &bytes)
{
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    simdjson::dom::parser validator;
    simdjson::dom::element root;
    if (validator.parse(padded).get(root) != simdjson::SUCCESS || !root.is_object())
        return std::nullopt;
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::object object;
    if (parser.iterate(padded).get(document) != simdjson::SUCCESS
        || document.get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    Entries entries;
    QHash<QString, size_t> seen;
    for (auto field : object) {
        std::string_view key;
        std::string_view text;
        simdjson::ondemand::value value;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS || field.value().get(value) != simdjson::SUCCESS
            || !rawText(value, text))
            return std::nullopt;
        const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
        QByteArray documentText = QByteArray(text.data(), qsizetype(text.size())).trimmed();
        if (auto at = seen.constFind(name); at != seen.constEnd()) {
            entries[*at].second = std::move(documentText);
            continue;
        }
        seen.insert(name, entries.size());
        entries.emplace_back(name, std::move(documentText));
    }
    return entries;
}

QByteArray write(const Entries &entries)
{
    qsizetype size = 2;
    for (const auto &[key, document] : entries)
        size += key.size() + document.size() + 4;
    QByteArray bytes;
    bytes.reserve(size);
    bytes.append('{');
    for (const auto &[key, document] : entries) {
        if (bytes.size() > 1)
            bytes.append(',');
        bytes.append(JsonUtil::dump(Json(key.toStdString())));
        bytes.append(':');
        bytes.append(document);
    }
    bytes.append('}');
    return bytes;
}

} // namespace OrderStoreFile

#include "outletlist.h"
#include "utils/errors.h"
#include "utils/json.h"

namespace OutletList {

namespace {

Outlets outletFrom(const Json &entry)
{
    JsonUtil::requireObject(entry, "outlet");
    const Json &id = JsonUtil::member(entry, "id");
    if (!id.is_number_integer() && !id.is_string())
        throw JsonError(QStringLiteral("field \"id\": expected an integer, got %1").arg(JsonUtil::typeName(id)));
    return Outlets{JsonUtil::textForm(id), JsonUtil::optionalString(entry, "name"),
                   JsonUtil::optionalString(entry, "address")};
}

QVariant nullable(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
}

} // namespace

Decoded decode(const QByteArray &body)
{
    const Json answer = JsonUtil::parse(body);
    JsonUtil::requireArray(answer, "outlet list");
    Decoded decoded;
    for (const Json &entry : answer) {
        try {
            decoded.outlets.append(outletFrom(entry));
        } catch (...) {
            decoded.failure = std::current_exception();
            break;
        }
    }
    return decoded;
}

Row row(const Outlets &outlet)
{
    return Row{{QStringLiteral("id"), outlet.id},
               {QStringLiteral("name"), nullable(outlet.name)},
               {QStringLiteral("address"), nullable(outlet.address)}};
}

} // namespace OutletList

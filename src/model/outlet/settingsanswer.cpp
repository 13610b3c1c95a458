#include "settingsanswer.h"
#include "utils/errors.h"
#include "utils/json.h"

namespace SettingsAnswer {

namespace {

const Json &requireObjectField(const Json &object, std::string_view key, const char *where)
{
    const Json &value = JsonUtil::member(object, key);
    if (!value.is_object())
        throw JsonError(QStringLiteral("settings answer: \"%1\" must be an object, got %2")
                            .arg(QLatin1String(where), JsonUtil::typeName(value)));
    return value;
}

QPair<QString, QVariant> value(const char *key, const Json &object, std::string_view field)
{
    return {QString::fromLatin1(key), JsonUtil::toPreference(JsonUtil::member(object, field))};
}

} // namespace

Values decode(const QByteArray &body)
{
    const Json answer = JsonUtil::parse(body);
    JsonUtil::requireObject(answer, "settings answer");
    const Json &outlet = requireObjectField(answer, "outlet", "outlet");
    const Json &country = requireObjectField(outlet, "country", "outlet.country");
    return Values{value("currency", country, "currency_code"),       value("outletname", outlet, "name"),
                  value("outletaddress", outlet, "address"),         value("logo", answer, "logo"),
                  value("opentime", answer, "default_opening_time"), value("closetime", answer, "default_closing_time"),
                  value("footer", answer, "footer_for_invoice")};
}

} // namespace SettingsAnswer

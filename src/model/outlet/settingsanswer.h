// Decoding of the backend's outlet settings answer into the preferences it
// sets, in the order they are stored: pure, without I/O.
#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace SettingsAnswer {

// Preference key and value: "currency" (outlet.country.currency_code),
// "outletname", "outletaddress" (outlet.name / .address), "logo",
// "opentime", "closetime" and "footer". A value that is not text stays a
// non-text QVariant (JsonUtil::toPreference) for the store to refuse.
using Values = QList<QPair<QString, QVariant>>;

// Throws JsonError when the body is not JSON, not an object, or lacks the
// "outlet" object or its "country" object.
[[nodiscard]] Values decode(const QByteArray &body);

} // namespace SettingsAnswer

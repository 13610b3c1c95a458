// The keys of the preference store, named once. "token" and "password"
// (the login password's verifier) live in the protected credential store,
// the others in the ordinary preferences.
#pragma once
#include <QString>

namespace PrefKey {

inline const QString url = QStringLiteral("url");
inline const QString name = QStringLiteral("name");
inline const QString key = QStringLiteral("key");
inline const QString outlet = QStringLiteral("outlet");
inline const QString token = QStringLiteral("token");
inline const QString username = QStringLiteral("username");
inline const QString password = QStringLiteral("password");
inline const QString currency = QStringLiteral("currency");
inline const QString outletName = QStringLiteral("outletname");
inline const QString outletAddress = QStringLiteral("outletaddress");
inline const QString logo = QStringLiteral("logo");
inline const QString openTime = QStringLiteral("opentime");
inline const QString closeTime = QStringLiteral("closetime");
inline const QString footer = QStringLiteral("footer");
// This installation's id (DeviceId), made once.
inline const QString deviceId = QStringLiteral("deviceid");

} // namespace PrefKey

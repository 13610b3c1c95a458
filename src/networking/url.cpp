/*
 * Joins backend addresses out of the current installation's settings, a fixed route table and the
 * caller's stored address. route() looks up the path, encodes the value and hands both to
 * address(), which puts the scheme prefix in front and parses the result. The installation is
 * asked on each call and nothing of it is kept here.
 */
#include "url.h"
#include "installation.h"

#include <QHash>

QString Url::api()
{
    return Installation::current().api;
}

QString Url::imageUrl()
{
    return Installation::current().imageUrl;
}

QString Url::routes(const QString &name)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("auth"), QStringLiteral("/auth/obtain-auth-token/")},
        {QStringLiteral("listproduct"), QStringLiteral("/products/app/api/list/?outlet=")},
        {QStringLiteral("listgroup"), QStringLiteral("/products/app/api/grouplist/?outlet=")},
        {QStringLiteral("listdeliverycompany"), QStringLiteral("/delivery/app/api/list/?outlet=")},
        {QStringLiteral("outlets"), QStringLiteral("/outlet/app/api/list?company_code=")},
        {QStringLiteral("possession"), QStringLiteral("/pos/app/api/getcurrent/?outlet=")},
        {QStringLiteral("getcustomer"), QStringLiteral("/customers/app/api/?outlet=")},
        {QStringLiteral("managecustomer"), QStringLiteral("/customers/app/api/?outlet=")},
        {QStringLiteral("getdriver"), QStringLiteral("/customers/drivers/app/api/?outlet=")},
        {QStringLiteral("managedriver"), QStringLiteral("/customers/drivers/app/api/?outlet=")},
        {QStringLiteral("getorderbyid"), QStringLiteral("/orders/app/api/completed/")},
        {QStringLiteral("orderlist"), QStringLiteral("/orders/app/api/completed?outlet=")},
        {QStringLiteral("editorder"), QStringLiteral("/orders/app/api/edit/")},
        {QStringLiteral("createorder"), QStringLiteral("/orders/app/api/create/?outlet=")},
        {QStringLiteral("logout"), QStringLiteral("/auth/app/logout/")},
        {QStringLiteral("settings"), QStringLiteral("/outlet/app/api/settings/?outlet=")},
    };
    // An unknown name gives an empty path, and route() would then put the value straight after the
    // stored address, so callers must use the exact names above.
    return table.value(name);
}

// "a&b c" becomes "a%26b%20c", so the "&" cannot start another query key. The encoded form is pure
// ASCII, which fromLatin1 converts without loss.
QString Url::encode(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl Url::address(const QString &storedUrl, const QString &pathAndQuery)
{
    // The pieces are already in encoded form; a malformed stored address gives
    // an invalid QUrl, which the HTTP client reports as a failed call.
    return QUrl::fromEncoded((api() + storedUrl + pathAndQuery).toUtf8(), QUrl::StrictMode);
}

// For "listproduct" and the value "3", the stored address is followed by
// "/products/app/api/list/?outlet=3".
QUrl Url::route(const QString &storedUrl, const QString &name, const QString &queryValue)
{
    return address(storedUrl, routes(name) + encode(queryValue));
}

// Uses neither api() nor a stored address: the directoryService setting must carry its own scheme.
QUrl Url::directory()
{
    return QUrl(Installation::current().directoryService + QStringLiteral("/clients/api/url/"));
}

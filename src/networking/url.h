// The backend route table and address building. Every backend address is
// Url::api(), the stored "url", a route's path and its percent-encoded
// query values, joined with nothing in between.
#pragma once
#include <QString>
#include <QUrl>

class Url
{
public:
    [[nodiscard]] static QString api();
    [[nodiscard]] static QString imageUrl();
    // Path of a route by its exact name; "" for any other name.
    [[nodiscard]] static QString routes(const QString &name);

    // A query value, percent-encoded so that it always arrives as one value.
    [[nodiscard]] static QString encode(const QString &value);
    // Url::api() + storedUrl + pathAndQuery. The query values in pathAndQuery
    // must already be encoded (see encode()).
    [[nodiscard]] static QUrl address(const QString &storedUrl, const QString &pathAndQuery);
    // Address of a route that ends in a query key ("...?outlet="), with the value.
    [[nodiscard]] static QUrl route(const QString &storedUrl, const QString &name, const QString &queryValue);
    // The company directory service endpoint.
    [[nodiscard]] static QUrl directory();
};

#include "catalogue.h"
#include "networking/offlinedata.h"
#include "networking/url.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/numbertext.h"

namespace Catalogue {

namespace {

const QString kDummyImage = QStringLiteral("/dummy.png");

// "combo", the text form of the group's id, or "0" for no group.
QString categoryOf(const Json &product)
{
    const Json &category = JsonUtil::member(product, "category");
    if (category.is_null())
        return QStringLiteral("0");
    if (category.is_string() && category.get_ref<const std::string &>() == "combo")
        return QStringLiteral("combo");
    if (category.is_object()) {
        const Json &id = JsonUtil::member(category, "id");
        if (id.is_number_integer() || id.is_string())
            return JsonUtil::textForm(id);
        throw JsonError(QStringLiteral("field \"category\": its \"id\" must be an integer, got %1")
                            .arg(JsonUtil::typeName(id)));
    }
    throw JsonError(QStringLiteral("field \"category\": expected \"combo\", an object with \"id\" or null, got %1")
                        .arg(category.is_string() ? u'"' + JsonUtil::textForm(category) + u'"'
                                                  : JsonUtil::typeName(category)));
}

Products productFrom(const Json &element)
{
    JsonUtil::requireObject(element, "product");
    Products product;
    product.id = JsonUtil::requireInt(element, "id");
    product.code = JsonUtil::optionalString(element, "item_code");
    product.name = JsonUtil::optionalString(element, "name");
    product.price = JsonUtil::requireString(element, "sales_price");
    product.image = JsonUtil::optionalString(element, "image").value_or(kDummyImage);
    const QString vat = JsonUtil::requireString(element, "vat_percentage");
    const std::optional<double> parsed = NumberText::tryParseDouble(vat);
    if (!parsed)
        throw FormatError(vat, QStringLiteral("Invalid double: \"vat_percentage\" is \"%1\"").arg(vat.left(40)));
    product.vat = *parsed;
    product.category = categoryOf(element);
    product.isActive = 0;
    return product;
}

Groups groupFrom(const Json &element)
{
    JsonUtil::requireObject(element, "group");
    return Groups{JsonUtil::requireInt(element, "id"), JsonUtil::optionalString(element, "name")};
}

// Decodes every element with 'from'; an error names the element's position.
template<typename Record, typename From>
QList<Record> decodeList(const QByteArray &body, const char *what, From from)
{
    const Json answer = JsonUtil::parse(body);
    JsonUtil::requireArray(answer, what);
    QList<Record> records;
    records.reserve(qsizetype(answer.size()));
    qsizetype index = 0;
    for (const Json &element : answer) {
        try {
            records.append(from(element));
        } catch (const FormatError &e) {
            throw FormatError(e.source(), QStringLiteral("%1 %2: %3").arg(QLatin1String(what)).arg(index).arg(e.message()));
        } catch (const TarvikError &e) {
            throw JsonError(QStringLiteral("%1 %2: %3").arg(QLatin1String(what)).arg(index).arg(e.message()));
        }
        ++index;
    }
    return records;
}

QVariant nullable(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
}

QVariant nullable(const std::optional<qint64> &number)
{
    return number ? QVariant(*number) : QVariant(QMetaType(QMetaType::LongLong));
}

} // namespace

QCoro::Task<HttpResponse> download(QString route, QString outlet)
{
    const QString token = co_await OfflineData::getOfflineData(QStringLiteral("token"));
    const QString url = co_await OfflineData::getOfflineData(QStringLiteral("url"));
    HttpClient client;
    co_return co_await client.get(Url::route(url, route, outlet), HttpClient::authorization(token));
}

QList<Products> decodeProducts(const QByteArray &body)
{
    return decodeList<Products>(body, "product", productFrom);
}

QList<Groups> decodeGroups(const QByteArray &body)
{
    return decodeList<Groups>(body, "group", groupFrom);
}

QList<Row> productRows(const QList<Products> &products)
{
    static const QString id = QStringLiteral("product_id");
    static const QString code = QStringLiteral("product_code");
    static const QString name = QStringLiteral("product_name");
    static const QString price = QStringLiteral("product_price");
    static const QString category = QStringLiteral("product_category");
    static const QString image = QStringLiteral("product_image");
    static const QString vat = QStringLiteral("product_vat");
    static const QString active = QStringLiteral("product_isactive");
    QList<Row> rows;
    rows.reserve(products.size());
    qsizetype index = 0;
    for (const Products &product : products) {
        const std::optional<double> number = NumberText::tryParseDouble(product.price);
        if (!number)
            throw FormatError(product.price, QStringLiteral("Invalid double: product %1 has \"sales_price\" \"%2\"")
                                                 .arg(index)
                                                 .arg(product.price.left(40)));
        rows.append(Row{{id, nullable(product.id)},
                        {code, nullable(product.code)},
                        {name, nullable(product.name)},
                        {price, *number},
                        {category, product.category},
                        {image, product.image},
                        {vat, NumberText::shortest(product.vat)},
                        {active, product.isActive}});
        ++index;
    }
    return rows;
}

QList<Row> groupRows(const QList<Groups> &groups)
{
    static const QString id = QStringLiteral("group_groupid");
    static const QString name = QStringLiteral("group_name");
    QList<Row> rows;
    rows.reserve(groups.size());
    for (const Groups &group : groups)
        rows.append(Row{{id, nullable(group.id)}, {name, nullable(group.name)}});
    return rows;
}

} // namespace Catalogue

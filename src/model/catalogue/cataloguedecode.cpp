#include "cataloguedecode.h"
#include "productdecoder.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/numbertext.h"

namespace Catalogue {

namespace {

Groups groupFrom(const Json &element)
{
    JsonUtil::requireObject(element, "group");
    return Groups{JsonUtil::requireInt(element, "id"), JsonUtil::optionalString(element, "name")};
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

QList<Products> decodeProducts(const QByteArray &body)
{
    QList<Products> products;
    ProductDecoder::decode(
        body, [&products](const ProductDecoder::Fields &product) { products.append(ProductDecoder::record(product)); });
    return products;
}

QList<Groups> decodeGroups(const QByteArray &body)
{
    const Json answer = JsonUtil::parse(body);
    JsonUtil::requireArray(answer, "group list");
    QList<Groups> groups;
    groups.reserve(qsizetype(answer.size()));
    for (const Json &element : answer) {
        try {
            groups.append(groupFrom(element));
        } catch (const TarvikError &e) {
            throw JsonError(QStringLiteral("group %1: %2").arg(groups.size()).arg(e.message()));
        }
    }
    return groups;
}

double storedPrice(const QString &price, qsizetype index)
{
    const std::optional<double> number = NumberText::tryParseDouble(price);
    if (!number)
        throw FormatError(
            price,
            QStringLiteral("Invalid double: product %1 has \"sales_price\" \"%2\"").arg(index).arg(price.left(40)));
    return *number;
}

Row productRow(const Products &product, qsizetype index)
{
    static const QString id = QStringLiteral("product_id");
    static const QString code = QStringLiteral("product_code");
    static const QString name = QStringLiteral("product_name");
    static const QString price = QStringLiteral("product_price");
    static const QString category = QStringLiteral("product_category");
    static const QString image = QStringLiteral("product_image");
    static const QString vat = QStringLiteral("product_vat");
    static const QString active = QStringLiteral("product_isactive");
    return Row{{id, nullable(product.id)},
               {code, nullable(product.code)},
               {name, nullable(product.name)},
               {price, storedPrice(product.price, index)},
               {category, product.category},
               {image, product.image},
               {vat, NumberText::shortest(product.vat)},
               {active, product.isActive}};
}

QList<Row> productRows(const QList<Products> &products)
{
    QList<Row> rows;
    rows.reserve(products.size());
    for (const Products &product : products)
        rows.append(productRow(product, rows.size()));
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

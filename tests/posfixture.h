// Shared by the selling-screen tests: catalogue and cart rows written
// through the client's own database layer, and tapped products.
#pragma once
#include "testenv.h"
#include "database/databasehelper.h"

namespace PosFixture {

// Column names are the keys. The code is built from the id, so id 7 gives "C7", the same code
// tapped(7, ...) carries, which lets a seeded row and a tapped product stand for one article.
inline Row productRow(qint64 id, const QString &name, const QString &price, const QString &category,
                      const QVariant &vat = QStringLiteral("5"), const QString &image = QStringLiteral("/media/p.jpg"))
{
    return Row{
        {QStringLiteral("product_id"), id},       {QStringLiteral("product_code"), QStringLiteral("C%1").arg(id)},
        {QStringLiteral("product_name"), name},   {QStringLiteral("product_price"), price},
        {QStringLiteral("product_image"), image}, {QStringLiteral("product_category"), category},
        {QStringLiteral("product_vat"), vat},     {QStringLiteral("product_isactive"), 0}};
}

inline Row groupRow(const QVariant &id, const QVariant &name)
{
    return Row{{QStringLiteral("group_groupid"), id}, {QStringLiteral("group_name"), name}};
}

// Both tables are named in the call even when 'groups' is left out, so tbl_group is then passed
// with an empty list.
inline void seed(QList<Row> products, QList<Row> groups = {})
{
    TestEnv::wait(DatabaseHelper::instance().replaceRows(
        {{QStringLiteral("tbl_product"), std::move(products)}, {QStringLiteral("tbl_group"), std::move(groups)}}));
}

// A tapped product, as the grid hands it to the cart.
inline CartProduct tapped(qint64 id, const QString &category, const QString &name = QStringLiteral("Burger"),
                          const QString &price = QStringLiteral("12.5"), std::optional<double> tax = 5.0)
{
    CartProduct product;
    product.productId = id;
    product.productCode = QStringLiteral("C%1").arg(id);
    product.category = category;
    product.name = name;
    // The image follows the id here (7 gives "/media/7.jpg"), while productRow() defaults to
    // "/media/p.jpg"; pass productRow() an image when a test compares the two.
    product.image = QStringLiteral("/media/%1.jpg").arg(id);
    product.price = price;
    product.count = 1;
    // std::nullopt stands for no tax at all, which differs from 0. The default of 5.0 matches the
    // "5" productRow() uses.
    product.tax = tax;
    return product;
}

} // namespace PosFixture

// One cart line: a row of tbl_cart, or a tapped product on its way into the cart.
#pragma once
#include <QString>
#include <optional>

struct CartProduct
{
    qint64 productId = 0;
    std::optional<QString> productCode;
    std::optional<QString> category;
    std::optional<QString> name;
    QString image;
    QString price; // decimal text
    int count = 1;
    std::optional<double> tax; // VAT percentage; absent counts as 0

    friend bool operator==(const CartProduct &, const CartProduct &) = default;
};

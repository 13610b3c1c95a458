// One catalogue product: a row of tbl_product.
#pragma once
#include <QString>
#include <optional>

struct Products
{
    std::optional<qint64> id;
    std::optional<QString> code;
    std::optional<QString> name;
    QString price; // decimal text
    QString image;
    QString category; // group id as text, "combo", or "0"
    double vat = 0;
    int isActive = 0;

    friend bool operator==(const Products &, const Products &) = default;
};

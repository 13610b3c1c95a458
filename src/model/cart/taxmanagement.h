// The money figures of a cart: subtotal, VAT and total, and the same after an
// order discount given as a percentage (type 0) or an amount (any other type).
// Prices are net of VAT; a discount reduces each line's net amount before its
// VAT is computed. Full double precision, nothing rounded or clamped. A price
// text that is not a number throws FormatError("Invalid double").
#pragma once
#include "database/cartproduct.h"

#include <QList>

class TaxManagement
{
public:
    [[nodiscard]] static double getSubTotal(const QList<CartProduct> &lines);
    [[nodiscard]] static double getTotalTax(const QList<CartProduct> &lines);
    [[nodiscard]] static double getTotal(const QList<CartProduct> &lines);
    [[nodiscard]] static double getDiscount(const QList<CartProduct> &lines, double value, int type);
    [[nodiscard]] static double getTotalTaxWithDiscount(const QList<CartProduct> &lines, double value, int type);
    [[nodiscard]] static double getTotalWithDiscount(const QList<CartProduct> &lines, double value, int type);
};

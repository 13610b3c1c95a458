// One line of a completed order.
#pragma once
#include <QString>
#include <optional>

struct OrderProduct
{
    std::optional<qint64> lineNumber;
    std::optional<QString> name;
    std::optional<qint64> quantity;
    QString subtotal; // text form; "null" when missing
    QString vatAmount;
    QString total;

    friend bool operator==(const OrderProduct &, const OrderProduct &) = default;
};

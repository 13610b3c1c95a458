// One completed order with its lines. Text fields hold the text form of the
// value ("null" when the value is missing).
#pragma once
#include "orderproduct.h"

#include <QList>
#include <QString>
#include <optional>

struct Order
{
    std::optional<qint64> ticketNumber;
    QString invoiceNumber;
    QString invoiceDate;
    QString paymentStatus;
    QString deliveryStatus;
    QString discount;
    // The discount as a percentage, when it was given as one at this till
    // (a receipt printed after payment); none for an amount, and for orders
    // from the backend, which answer the amount only.
    std::optional<double> discountPercent;
    QString payType;
    QString grossTotal;
    QString vatAmount;
    QString netTotal;
    QList<OrderProduct> lines;
    // The till and its receipt number ("Till 1 000123") of an order this
    // till has just placed; empty for the completed orders of the backend.
    QString receipt;

    friend bool operator==(const Order &, const Order &) = default;
};

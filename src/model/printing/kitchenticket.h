// The kitchen's ticket of one order, in ESC/POS: the order type, the till
// and its receipt number, the time, and each line's quantity and name in
// large type; no prices. A ticket printed again after a send that was cut
// off (the client killed while the printer took it) says so at its top, so
// that a second copy is never cooked twice.
#pragma once
#include "escposreceipt.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct KitchenTicket
{
    struct Line
    {
        int quantity = 0;
        QString name;
        friend bool operator==(const Line &, const Line &) = default;
    };

    QString orderType; // "Dine in", "Delivery", "Take away"
    QString till;
    qint64 receiptNumber = 0;
    QDateTime at;
    QList<Line> lines;
    bool repeat = false; // its earlier send may have printed

    // The ticket's bytes for the roll and code page of 'format'.
    [[nodiscard]] QByteArray escPos(const ReceiptFormat &format) const;
};

// The kitchen's ticket of one order, in ESC/POS: the order type, the till
// and its receipt number, the time, and each line's quantity and name in
// large type; no prices. As text, or drawn as one image (the receipt's
// road: RasterSheet, EscPos::bands) with the same large type. A ticket printed again after a send that was cut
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

    // The ticket's bytes for the roll and code page of 'format': text, or
    // one image where printsImage says so.
    [[nodiscard]] QByteArray escPos(const ReceiptFormat &format) const;
    // It prints as an image ("receiptRaster": auto, when a name or the till
    // cannot be written in the code page): drawn by Qt's text engine, so an
    // Arabic name prints as Arabic, not "?". Slow next to the text
    // (milliseconds): made off the UI thread.
    [[nodiscard]] bool printsImage(const ReceiptFormat &format) const;
    [[nodiscard]] QByteArray text(const ReceiptFormat &format) const;
    [[nodiscard]] QByteArray image(const ReceiptFormat &format) const;
};

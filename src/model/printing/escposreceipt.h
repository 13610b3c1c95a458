// The receipt in ESC/POS for a thermal receipt printer: the same order data
// and outlet settings as the HTML receipt, laid out in the printer's columns
// of font A for the roll (52 mm: 28 columns, each line's quantity and total
// under its name; 58 mm: 32 columns; 80 mm: 48), amounts right-aligned, long
// names wrapped, never cut. One byte string: initialise, code page, optional
// drawer pulse and logo, the text, a feed and a cut.
#pragma once
#include "model/orders/order.h"

#include <QByteArray>
#include <QImage>
#include <QString>

struct ReceiptOutlet
{
    QString name;
    QString address;
    QString footer;
    QImage logo; // null: no logo
};

struct ReceiptFormat
{
    int rollMm = 52;
    QString codePage = QStringLiteral("cp437");
    int drawerPin = 0; // 2 or 5: open the cash drawer on that pin first

    [[nodiscard]] int columns() const;
    // Printable dots across at 203 dpi, 12 dots per column of font A.
    [[nodiscard]] int dots() const { return columns() * 12; }
    [[nodiscard]] bool narrow() const { return rollMm < 58; }
};

namespace EscPos {

inline constexpr char ESC = 0x1b;
inline constexpr char GS = 0x1d;
inline constexpr char DLE = 0x10;
inline constexpr char EOT = 0x04;

[[nodiscard]] QByteArray receipt(const Order &order, const ReceiptOutlet &outlet, const ReceiptFormat &format);

// ESC @ then the drawer pulse alone: for a drawer opened with no receipt.
[[nodiscard]] QByteArray drawerPulse(int pin);

// The logo as a raster image (GS v 0), at most 'dots' wide and 200 high,
// dithered to black and white; empty for a null image.
[[nodiscard]] QByteArray raster(const QImage &image, int dots);

} // namespace EscPos

// The receipt in ESC/POS for a thermal receipt printer, from the receipt's
// data (the same order data and outlet settings as the HTML receipt), as
// text or as one image.
// Text: laid out in the printer's columns of font A for the roll (52 mm: 28
// columns, each line's quantity and total under its name; 58 mm: 32
// columns; 80 mm: 48), amounts right-aligned, long names wrapped, never cut;
// the labels in English, the only language a code page shows.
// Image: the receipt drawn by Qt's text engine in its language, the full
// dot width of the roll, sent in bands (GS v 0).
// One byte string either way: initialise, optional drawer pulse, the
// receipt, a feed and a cut.
#pragma once
#include "receiptdata.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Whether the receipt prints as an image ("receiptRaster"). Auto: when the
// receipt's language is Arabic or one of its texts cannot be written in the
// printer's code page.
enum class ReceiptRaster { Auto, On, Off };

struct ReceiptFormat
{
    int rollMm = 52;
    QString codePage = QStringLiteral("cp437");
    int drawerPin = 0; // 2 or 5: open the cash drawer on that pin first
    ReceiptLanguage language = ReceiptLanguage::English;
    ReceiptRaster raster = ReceiptRaster::Auto;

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

// The receipt of 'order' in the format's language, as text or image.
[[nodiscard]] QByteArray receipt(const Order &order, const ReceiptOutlet &outlet, const ReceiptFormat &format);
[[nodiscard]] QByteArray receipt(const ReceiptData &data, const ReceiptFormat &format);

// The receipt prints as an image rather than as text.
[[nodiscard]] bool printsImage(const ReceiptData &data, const ReceiptFormat &format);
// A printout made of 'texts' (a kitchen ticket, a report, a slip: English
// labels with the data in them) prints as an image: "receiptRaster" on, or
// auto and one of them cannot be written in the code page as it is.
[[nodiscard]] bool printsImage(const QStringList &texts, const ReceiptFormat &format);
// A printout drawn as 'image' (Format_Mono): ESC @, the drawer pulse when
// 'drawerPin' names one, the bands, a feed and a cut.
[[nodiscard]] QByteArray imageJob(const QImage &image, int drawerPin);
// The receipt as text in the printer's code page, English labels.
[[nodiscard]] QByteArray text(const ReceiptData &data, const ReceiptFormat &format);
// The receipt as one image of the roll's dot width, the logo inside it.
// Slow next to the text (milliseconds): made off the UI thread.
[[nodiscard]] QByteArray image(const ReceiptData &data, const ReceiptFormat &format);

// ESC @ then the drawer pulse alone: for a drawer opened with no receipt.
[[nodiscard]] QByteArray drawerPulse(int pin);

// The logo as a raster image (GS v 0), at most 'dots' wide and 200 high,
// dithered to black and white; empty for a null image.
[[nodiscard]] QByteArray raster(const QImage &image, int dots);

} // namespace EscPos

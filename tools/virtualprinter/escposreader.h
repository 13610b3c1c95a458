// Reads ESC/POS bytes back into what a receipt printer would do with them:
// the printed lines as text, the images, the drawer pulses, feeds and cuts.
// Used by the tests (to compare a receipt with the expected text) and by the
// virtual printer (to show a received receipt as text).
#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

struct EscPosPrintout
{
    QStringList lines;     // the text, one entry per printed line
    QList<QSize> images;   // raster images, in dots
    QList<QImage> rasters; // the same images, Format_Mono, index 1 inked
    QList<int> drawerPins; // 2 or 5, one per pulse
    int codePage = 0;      // the last ESC t
    int feeds = 0;         // lines fed by ESC d
    int cuts = 0;
    int statusRequests = 0; // DLE EOT
    QList<int> unknown;     // offsets of bytes that are no known command
    bool truncated = false; // a command was cut off at the end
};

namespace EscPosReader {
[[nodiscard]] EscPosPrintout read(const QByteArray &bytes);
// The length of the command at 'at' (a text byte is 1); 0 when the bytes
// end inside it.
[[nodiscard]] qsizetype commandLength(const QByteArray &bytes, qsizetype at);
// Images printed one under the other as one (the bands of a receipt
// printed as an image), as wide as the widest.
[[nodiscard]] QImage stacked(const QList<QImage> &images);
} // namespace EscPosReader

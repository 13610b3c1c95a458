#include "rasterbands.h"
#include "escposreceipt.h"

#include <algorithm>

namespace EscPos {

QByteArray bands(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage mono = image.format() == QImage::Format_Mono
        ? image
        : image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    const int widthBytes = (mono.width() + 7) / 8;
    const int height = mono.height();
    // Format_Mono's colour table says which bit is black; the printer inks
    // a set bit. Bits past the image's width stay clear.
    const bool flip = qGray(mono.color(0)) < qGray(mono.color(1));
    const uchar lastMask = mono.width() % 8 ? uchar(0xff << (8 - mono.width() % 8)) : 0xff;
    QByteArray out;
    out.reserve((height / kBandRows + 1) * 8 + qsizetype(widthBytes) * height);
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        const char header[] = {GS, 'v', '0', 0, char(widthBytes & 0xff), char(widthBytes >> 8), char(rows), 0};
        out.append(header, sizeof header);
        for (int y = top; y < top + rows; ++y) {
            const auto *row = reinterpret_cast<const char *>(mono.constScanLine(y));
            const qsizetype at = out.size();
            out.append(row, widthBytes);
            char *bits = out.data() + at;
            if (flip)
                for (int x = 0; x < widthBytes; ++x)
                    bits[x] = char(~bits[x]);
            bits[widthBytes - 1] = char(bits[widthBytes - 1] & lastMask);
        }
    }
    return out;
}

} // namespace EscPos

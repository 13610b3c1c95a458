#include "escposreader.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace EscPosReader {

namespace {

constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;
constexpr char DLE = 0x10;

const char *encoding(int codePage)
{
    switch (codePage) {
    case 2:
        return "IBM850";
    case 16:
        return "windows-1252";
    case 17:
        return "IBM866";
    case 19:
        return "IBM858";
    default:
        return "IBM437";
    }
}

// Goes through uchar because char may be signed: 0xC8 must read as 200, not -56, before it is
// shifted or added.
uchar at(const QByteArray &bytes, qsizetype i)
{
    return uchar(bytes[i]);
}

// The GS v 0 command at 'i' as an image.
QImage raster(const QByteArray &bytes, qsizetype i)
{
    const int widthBytes = at(bytes, i + 4) | at(bytes, i + 5) << 8;
    const int height = at(bytes, i + 6) | at(bytes, i + 7) << 8;
    QImage image(widthBytes * 8, height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const char *data = bytes.constData() + i + 8;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), data + qsizetype(y) * widthBytes, size_t(widthBytes));
    return image;
}

} // namespace

QImage stacked(const QList<QImage> &images)
{
    int width = 0;
    int height = 0;
    for (const QImage &image : images) {
        width = std::max(width, image.width());
        height += image.height();
    }
    QImage whole(width, height, QImage::Format_Mono);
    whole.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    whole.fill(0);
    int top = 0;
    for (const QImage &image : images) {
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(whole.scanLine(top + y), image.constScanLine(y), size_t((image.width() + 7) / 8));
        top += image.height();
    }
    return whole;
}

qsizetype commandLength(const QByteArray &bytes, qsizetype i)
{
    const qsizetype left = bytes.size() - i;
    const auto need = [left](qsizetype n) { return left >= n ? n : 0; };
    const char c = bytes[i];
    if (c == ESC && left >= 2) {
        switch (bytes[i + 1]) {
        case '@':
            return 2;
        case 't':
        case 'a':
        case 'E':
        case 'd':
        case '!':
        case '-':
            return need(3);
        case 'p':
            return need(5);
        default:
            return -1;
        }
    }
    if (c == GS && left >= 2) {
        switch (bytes[i + 1]) {
        case 'V': {
            if (left < 3)
                return 0;
            const uchar m = at(bytes, i + 2);
            return m == 65 || m == 66 ? need(4) : 3;
        }
        case 'v': {
            if (left < 8)
                return 0;
            const qsizetype width = at(bytes, i + 4) | (at(bytes, i + 5) << 8);
            const qsizetype height = at(bytes, i + 6) | (at(bytes, i + 7) << 8);
            return need(8 + width * height);
        }
        default:
            return -1;
        }
    }
    if (c == DLE && left >= 2) {
        if (bytes[i + 1] == 0x04)
            return need(3);
        // DLE DC4 1 m t: the drawer pulse carried out at once.
        return bytes[i + 1] == 0x14 ? need(5) : -1;
    }
    if (c == ESC || c == GS || c == DLE)
        return 0;
    return 1;
}

EscPosPrintout read(const QByteArray &bytes)
{
    EscPosPrintout out;
    QByteArray line;
    bool lineOpen = false;
    const auto endLine = [&] {
        out.lines << QStringDecoder(encoding(out.codePage)).decode(line);
        line.clear();
        lineOpen = false;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = commandLength(bytes, i);
        if (length == 0) {
            out.truncated = true;
            break;
        }
        if (length < 0) {
            out.unknown << int(i);
            ++i;
            continue;
        }
        const char c = bytes[i];
        if (c == '\n') {
            endLine();
        } else if (c == ESC) {
            const char command = bytes[i + 1];
            if (command == 't')
                out.codePage = at(bytes, i + 2);
            else if (command == 'd')
                out.feeds += at(bytes, i + 2);
            else if (command == 'p')
                out.drawerPins << (at(bytes, i + 2) & 1 ? 5 : 2);
        } else if (c == GS) {
            if (bytes[i + 1] == 'V')
                ++out.cuts;
            else {
                out.images << QSize((at(bytes, i + 4) | at(bytes, i + 5) << 8) * 8,
                                    at(bytes, i + 6) | at(bytes, i + 7) << 8);
                out.rasters << raster(bytes, i);
            }
        } else if (c == DLE && bytes[i + 1] == 0x14) {
            if (at(bytes, i + 2) == 1)
                out.drawerPins << (at(bytes, i + 3) & 1 ? 5 : 2);
            else
                out.unknown << int(i);
        } else if (c == DLE) {
            ++out.statusRequests;
        } else if (uchar(c) < 0x20) {
            out.unknown << int(i);
        } else {
            line += c;
            lineOpen = true;
        }
        i += length;
    }
    if (lineOpen)
        endLine();
    return out;
}

} // namespace EscPosReader

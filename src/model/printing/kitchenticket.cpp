#include "kitchenticket.h"
#include "rastersheet.h"
#include "receiptimage.h"
#include "receipttext.h"
#include "database/tilljournal.h"

namespace {

constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;

// ESC ! n: print mode, in the reader's and every printer's font A.
constexpr int kPlain = 0x00;
constexpr int kLarge = 0x30;    // double width and height
constexpr int kTallBold = 0x18; // double height, emphasized: the full width stays

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int value : values)
        out += char(value);
    return out;
}

QByteArray mode(int bits)
{
    return bytes({ESC, '!', bits});
}

// The image's sizes, in dots to the em: what ESC ! makes of font A. The
// order type is twice the receipt's size; the lines and the receipt number
// half as large again, bold.
constexpr int kLargePixels = 2 * ReceiptImage::kPixels;
constexpr int kTallPixels = 3 * ReceiptImage::kPixels / 2;

constexpr char kRepeat[] = "REPEAT: MAY HAVE PRINTED";

QString timeText(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

QByteArray KitchenTicket::escPos(const ReceiptFormat &format) const
{
    return printsImage(format) ? image(format) : text(format);
}

bool KitchenTicket::printsImage(const ReceiptFormat &format) const
{
    QStringList texts{orderType, till};
    for (const Line &item : lines)
        texts << item.name;
    return EscPos::printsImage(texts, format);
}

QByteArray KitchenTicket::image(const ReceiptFormat &format) const
{
    RasterSheet sheet(format.dots(), ReceiptImage::kMargin, ReceiptImage::kPixels, ReceiptImage::kPitch);
    constexpr Qt::LayoutDirection ltr = Qt::LeftToRight;
    const auto plain = [](const QString &text) { return RasterSheet::plain(text); };
    if (repeat)
        sheet.line(QString::fromLatin1(kRepeat), Qt::AlignHCenter, ltr, true, kTallPixels);
    sheet.line(plain(orderType).toUpper(), Qt::AlignHCenter, ltr, true, kLargePixels);
    sheet.line(plain(TillJournal::receiptLabel(till, receiptNumber)), Qt::AlignHCenter, ltr, true, kTallPixels);
    sheet.line(timeText(at), Qt::AlignHCenter, ltr);
    sheet.rule();
    // The quantities in a column of their own; each name after it, in its
    // own direction, wrapped under itself.
    int quantityWidth = 0;
    for (const Line &item : lines)
        quantityWidth = std::max(
            quantityWidth, sheet.advance(QString::number(item.quantity) + QStringLiteral(" x"), true, kTallPixels));
    const int nameFrom = sheet.left() + quantityWidth + kTallPixels / 3;
    for (const Line &item : lines) {
        const QString name = plain(item.name);
        sheet.row({{QString::number(item.quantity) + QStringLiteral(" x"), sheet.left(), nameFrom, Qt::AlignLeft, ltr,
                    true, kTallPixels},
                   {name, nameFrom, sheet.right(), Qt::AlignLeft, name.isRightToLeft() ? Qt::RightToLeft : ltr, true,
                    kTallPixels}});
    }
    sheet.rule();
    return EscPos::imageJob(sheet.draw(), 0);
}

QByteArray KitchenTicket::text(const ReceiptFormat &format) const
{
    const int columns = format.columns();
    const auto text = [&format](const QString &value) { return ReceiptText::encode(value, format.codePage); };
    QByteArray out = bytes({ESC, '@', ESC, 't', std::max(0, ReceiptText::codePageNumber(format.codePage))});
    out += bytes({ESC, 'a', 1});
    if (repeat)
        out += mode(kTallBold) + text(QString::fromLatin1(kRepeat)) + '\n';
    out += mode(kLarge);
    for (const QByteArray &line : ReceiptText::wrap(text(orderType.toUpper()), columns / 2))
        out += line + '\n';
    out += mode(kTallBold) + text(TillJournal::receiptLabel(till, receiptNumber)) + '\n';
    out += mode(kPlain) + text(timeText(at)) + '\n';
    out += bytes({ESC, 'a', 0}) + QByteArray(columns, '-') + '\n';
    out += mode(kTallBold);
    for (const Line &item : lines) {
        const QByteArray quantity = QByteArray::number(item.quantity) + " x ";
        const QList<QByteArray> parts = ReceiptText::wrap(text(item.name), columns - quantity.size());
        for (qsizetype i = 0; i < parts.size(); ++i)
            out += (i == 0 ? quantity : QByteArray(quantity.size(), ' ')) + parts[i] + '\n';
    }
    out += mode(kPlain) + QByteArray(columns, '-') + '\n';
    // Feed past the cutter, then cut.
    out += bytes({ESC, 'd', 4, GS, 'V', 1});
    return out;
}

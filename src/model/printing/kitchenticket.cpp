#include "kitchenticket.h"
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

// 'text' in lines of at most 'width' columns, broken between words, inside
// a word only when it is longer than a line.
QList<QByteArray> wrap(const QByteArray &text, qsizetype width)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (QByteArray word : text.simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        while (word.size() > width) {
            lines << word.left(width);
            word = word.mid(width);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace

QByteArray KitchenTicket::escPos(const ReceiptFormat &format) const
{
    const int columns = format.columns();
    const auto text = [&format](const QString &value) { return ReceiptText::encode(value, format.codePage); };
    QByteArray out = bytes({ESC, '@', ESC, 't', std::max(0, ReceiptText::codePageNumber(format.codePage))});
    out += bytes({ESC, 'a', 1});
    if (repeat)
        out += mode(kTallBold) + text(QStringLiteral("REPEAT: MAY HAVE PRINTED")) + '\n';
    out += mode(kLarge);
    for (const QByteArray &line : wrap(text(orderType.toUpper()), columns / 2))
        out += line + '\n';
    out += mode(kTallBold) + text(TillJournal::receiptLabel(till, receiptNumber)) + '\n';
    out += mode(kPlain) + text(at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))) + '\n';
    out += bytes({ESC, 'a', 0}) + QByteArray(columns, '-') + '\n';
    out += mode(kTallBold);
    for (const Line &item : lines) {
        const QByteArray quantity = QByteArray::number(item.quantity) + " x ";
        const QList<QByteArray> parts = wrap(text(item.name), columns - quantity.size());
        for (qsizetype i = 0; i < parts.size(); ++i)
            out += (i == 0 ? quantity : QByteArray(quantity.size(), ' ')) + parts[i] + '\n';
    }
    out += mode(kPlain) + QByteArray(columns, '-') + '\n';
    // Feed past the cutter, then cut.
    out += bytes({ESC, 'd', 4, GS, 'V', 1});
    return out;
}

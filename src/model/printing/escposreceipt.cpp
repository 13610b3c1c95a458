#include "escposreceipt.h"
#include "receipttext.h"

#include <QPainter>
#include <algorithm>

int ReceiptFormat::columns() const
{
    if (rollMm >= 80)
        return 48;
    if (rollMm >= 58)
        return 32;
    return 28;
}

namespace EscPos {

namespace {

constexpr int kQuantityWidth = 4;
constexpr int kTotalWidth = 10;
constexpr int kLogoMaxHeight = 200;

QByteArray command(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (const int b : bytes)
        out += char(b);
    return out;
}

QByteArray pulse(int pin)
{
    // ESC p m t1 t2: pin 2 is m = 0, pin 5 is m = 1; on 50 ms, off 250 ms.
    return command({ESC, 'p', pin == 5 ? 1 : 0, 25, 125});
}

// Lines of text laid out in a fixed number of columns. Texts are in the
// printer's code page already, one byte per column.
class Columns
{
public:
    Columns(int width, QString codePage)
        : m_width(width)
        , m_codePage(std::move(codePage))
    {
    }

    [[nodiscard]] QByteArray text(const QString &value) const { return ReceiptText::encode(value, m_codePage); }

    // 'value' in lines of at most 'width' columns, broken between words
    // where it can be and inside a word only when the word is longer. The
    // first line keeps the value's indentation.
    static QList<QByteArray> wrap(const QByteArray &value, int width)
    {
        QList<QByteArray> lines;
        qsizetype indent = 0;
        while (indent < value.size() && value[indent] == ' ' && indent < width / 2)
            ++indent;
        QByteArray line(indent, ' ');
        for (QByteArray word : value.simplified().split(' ')) {
            if (word.isEmpty())
                continue;
            if (line.size() > indent && line.size() + 1 + word.size() <= width) {
                line += ' ' + word;
                continue;
            }
            if (line.size() == indent && line.size() + word.size() <= width) {
                line += word;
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

    void centred(const QString &value)
    {
        for (const QByteArray &line : wrap(text(value), m_width)) {
            const qsizetype left = (m_width - line.size()) / 2;
            add(QByteArray(left, ' ') + line);
        }
    }

    void left(const QString &value)
    {
        for (const QByteArray &line : wrap(text(value), m_width))
            add(line);
    }

    // 'label' at the left, wrapped in what 'value' leaves; 'value' at the
    // right of the first line. A value too wide to share a line gets its own.
    void row(const QString &label, const QString &value) { row(text(label), text(value)); }
    void row(const QByteArray &label, const QByteArray &value)
    {
        const qsizetype room = m_width - value.size() - 1;
        if (room < m_width / 3) {
            for (const QByteArray &line : wrap(label, m_width))
                add(line);
            add(padLeft(value, m_width));
            return;
        }
        const QList<QByteArray> lines = wrap(label, int(room));
        add(lines.first().leftJustified(room + 1, ' ') + value);
        for (qsizetype i = 1; i < lines.size(); ++i)
            add(lines[i]);
    }

    void rule() { add(QByteArray(m_width, '-')); }
    void raw(const QByteArray &bytes) { m_out += bytes; }
    void add(const QByteArray &line) { m_out += line + '\n'; }

    [[nodiscard]] static QByteArray padLeft(const QByteArray &value, qsizetype width)
    {
        return value.size() >= width ? value : QByteArray(width - value.size(), ' ') + value;
    }
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] const QByteArray &bytes() const { return m_out; }

private:
    int m_width;
    QString m_codePage;
    QByteArray m_out;
};

QString optionalText(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString optionalNumber(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QStringLiteral("null");
}

void lineTable(Columns &out, const Order &order, bool narrow)
{
    const QByteArray totalHead = Columns::padLeft(out.text(QStringLiteral("TOTAL(AED)")), kTotalWidth);
    out.rule();
    if (narrow) {
        out.add(out.text(QStringLiteral("ITEM")));
        out.row(out.text(QStringLiteral("  QTY")), totalHead);
    } else {
        out.row(out.text(QStringLiteral("ITEM")), Columns::padLeft("QTY", kQuantityWidth) + ' ' + totalHead);
    }
    out.rule();
    for (const OrderProduct &line : order.lines) {
        const QByteArray name = out.text(optionalText(line.name));
        const QByteArray quantity = out.text(optionalNumber(line.quantity));
        const QByteArray total = Columns::padLeft(out.text(line.total), kTotalWidth);
        if (narrow) {
            for (const QByteArray &part : Columns::wrap(name, out.width()))
                out.add(part);
            out.row("  x" + quantity, total);
        } else {
            out.row(name, Columns::padLeft(quantity, kQuantityWidth) + ' ' + total);
        }
    }
    out.rule();
}

void summary(Columns &out, const Order &order)
{
    const QString aed = QStringLiteral(" AED");
    out.row(QStringLiteral("Subtotal:"), order.grossTotal + aed);
    out.row(QStringLiteral("VAT :"), order.vatAmount + aed);
    out.row(QStringLiteral("Discount @ 10%:"), order.discount + aed);
    out.rule();
    out.row(QStringLiteral("Net total:"), order.netTotal + aed);
    out.row(QStringLiteral("Total items:"), QString::number(order.lines.size()));
    out.rule();
}

} // namespace

QByteArray drawerPulse(int pin)
{
    return command({ESC, '@'}) + pulse(pin);
}

QByteArray raster(const QImage &image, int dots)
{
    if (image.isNull())
        return {};
    QImage scaled = image.convertToFormat(QImage::Format_ARGB32);
    if (scaled.width() > dots || scaled.height() > kLogoMaxHeight)
        scaled = scaled.scaled(dots, kLogoMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Transparent parts print as paper.
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, scaled);
    }
    const QImage mono = flat.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
    const int widthBytes = (mono.width() + 7) / 8;
    const int height = mono.height();
    QByteArray out = command({GS, 'v', '0', 0, widthBytes & 0xff, widthBytes >> 8, height & 0xff, height >> 8});
    // In Format_Mono the colour table says which bit is black.
    const bool zeroIsBlack = qGray(mono.color(0)) < qGray(mono.color(1));
    for (int y = 0; y < height; ++y) {
        const uchar *row = mono.constScanLine(y);
        for (int x = 0; x < widthBytes; ++x) {
            uchar bits = zeroIsBlack ? uchar(~row[x]) : row[x];
            if (x == widthBytes - 1 && mono.width() % 8)
                bits &= uchar(0xff << (8 - mono.width() % 8));
            out += char(bits);
        }
    }
    return out;
}

QByteArray receipt(const Order &order, const ReceiptOutlet &outlet, const ReceiptFormat &format)
{
    Columns out(format.columns(), format.codePage);
    out.raw(command({ESC, '@', ESC, 't', std::max(0, ReceiptText::codePageNumber(format.codePage))}));
    if (format.drawerPin)
        out.raw(pulse(format.drawerPin));

    out.raw(command({ESC, 'a', 1}));
    out.raw(raster(outlet.logo, format.dots()));
    out.raw(command({ESC, 'a', 0}));
    out.raw(command({ESC, 'E', 1}));
    out.centred(outlet.name);
    out.raw(command({ESC, 'E', 0}));
    out.centred(outlet.address);
    out.add({});
    out.raw(command({ESC, 'E', 1}));
    out.centred(QStringLiteral("POS Invoice"));
    out.raw(command({ESC, 'E', 0}));
    // An order the till has just placed shows its receipt number, which a
    // customer can quote back; a completed order of the backend its invoice.
    if (order.receipt.isEmpty())
        out.left(QStringLiteral("Inv.: ") + order.invoiceNumber);
    else
        out.left(QStringLiteral("Receipt: ") + order.receipt);
    out.left(QStringLiteral("Date: ") + order.invoiceDate);
    out.left(QStringLiteral("Tr. mode: ") + order.payType);
    lineTable(out, order, format.narrow());
    summary(out, order);
    out.centred(QStringLiteral("THANK YOU"));
    out.centred(outlet.footer.toUpper());
    out.rule();

    // Feed past the cutter, then cut.
    out.raw(command({ESC, 'd', 4, GS, 'V', 1}));
    return out.bytes();
}

} // namespace EscPos

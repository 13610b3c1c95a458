#include "escposreceipt.h"
#include "rasterbands.h"
#include "receiptimage.h"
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

void lineTable(Columns &out, const ReceiptData &data, bool narrow)
{
    const QByteArray item = out.text(data.itemHead.english.toUpper());
    const QByteArray quantity = out.text(data.quantityHead.english.toUpper());
    const QByteArray totalHead = Columns::padLeft(out.text(data.totalHead.english.toUpper()), kTotalWidth);
    out.rule();
    if (narrow) {
        out.add(item);
        out.row("  " + quantity, totalHead);
    } else {
        out.row(item, Columns::padLeft(quantity, kQuantityWidth) + ' ' + totalHead);
    }
    out.rule();
    for (const ReceiptItem &line : data.items) {
        const QByteArray name = out.text(line.name);
        const QByteArray count = out.text(line.quantity);
        const QByteArray total = Columns::padLeft(out.text(line.total), kTotalWidth);
        if (narrow) {
            for (const QByteArray &part : Columns::wrap(name, out.width()))
                out.add(part);
            out.row("  x" + count, total);
        } else {
            out.row(name, Columns::padLeft(count, kQuantityWidth) + ' ' + total);
        }
    }
    out.rule();
}

void summary(Columns &out, const ReceiptData &data)
{
    for (const ReceiptField &field : data.amounts)
        out.row(field.label.english, field.value.english);
    out.rule();
    for (const ReceiptField &field : data.totals)
        out.row(field.label.english, field.value.english);
    out.rule();
}

// ESC @, the code page and the drawer pulse: what every receipt starts with.
QByteArray start(const ReceiptFormat &format)
{
    QByteArray out = command({ESC, '@', ESC, 't', std::max(0, ReceiptText::codePageNumber(format.codePage))});
    if (format.drawerPin)
        out += pulse(format.drawerPin);
    return out;
}

// Feed past the cutter, then cut.
QByteArray feedAndCut()
{
    return command({ESC, 'd', 4, GS, 'V', 1});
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
    return bands(flat.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither));
}

QByteArray text(const ReceiptData &data, const ReceiptFormat &format)
{
    Columns out(format.columns(), format.codePage);
    out.raw(start(format));
    out.raw(command({ESC, 'a', 1}));
    out.raw(raster(data.outlet.logo, format.dots()));
    out.raw(command({ESC, 'a', 0}));
    out.raw(command({ESC, 'E', 1}));
    out.centred(data.outlet.name);
    out.raw(command({ESC, 'E', 0}));
    out.centred(data.outlet.address);
    out.add({});
    out.raw(command({ESC, 'E', 1}));
    out.centred(data.title.english);
    out.raw(command({ESC, 'E', 0}));
    for (const ReceiptField &field : data.details)
        out.left(field.label.english + u' ' + field.value.english);
    lineTable(out, data, format.narrow());
    summary(out, data);
    out.centred(data.thanks.english.toUpper());
    out.centred(data.outlet.footer.toUpper());
    out.rule();
    out.raw(feedAndCut());
    return out.bytes();
}

QByteArray imageJob(const QImage &image, int drawerPin)
{
    QByteArray out = command({ESC, '@'});
    if (drawerPin)
        out += pulse(drawerPin);
    out += bands(image);
    return out + feedAndCut();
}

QByteArray image(const ReceiptData &data, const ReceiptFormat &format)
{
    return imageJob(ReceiptImage::draw(data, format.dots(), format.narrow()), format.drawerPin);
}

bool printsImage(const QStringList &texts, const ReceiptFormat &format)
{
    switch (format.raster) {
    case ReceiptRaster::On:
        return true;
    case ReceiptRaster::Off:
        return false;
    case ReceiptRaster::Auto:
        break;
    }
    return !std::all_of(texts.begin(), texts.end(),
                        [&format](const QString &text) { return ReceiptText::writable(text, format.codePage); });
}

bool printsImage(const ReceiptData &data, const ReceiptFormat &format)
{
    if (format.raster == ReceiptRaster::Auto && data.printsArabic())
        return true;
    return printsImage(data.dataTexts(), format);
}

QByteArray receipt(const ReceiptData &data, const ReceiptFormat &format)
{
    return printsImage(data, format) ? image(data, format) : text(data, format);
}

QByteArray receipt(const Order &order, const ReceiptOutlet &outlet, const ReceiptFormat &format)
{
    return receipt(ReceiptData::build(order, outlet, format.language), format);
}

} // namespace EscPos

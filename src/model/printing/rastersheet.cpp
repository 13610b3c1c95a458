#include "rastersheet.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kRuleHeight = 14;
constexpr int kRuleThickness = 2;

// A dot is inked where the canvas is darker than half: green below 128,
// the top bit of its green byte clear.
constexpr quint32 kLight = 0x8000;

// Eight dots from 'source' as one byte, the first the highest bit.
uchar inked(const quint32 *source, int count)
{
    uchar byte = 0;
    for (int bit = 0; bit < count; ++bit)
        byte |= uchar((source[bit] & kLight) == 0) << (7 - bit);
    return byte;
}

#if defined(__SSE2__)
// The byte with its bits in the opposite order.
constexpr std::array<uchar, 256> kReversed = [] {
    std::array<uchar, 256> table{};
    for (int i = 0; i < 256; ++i)
        for (int bit = 0; bit < 8; ++bit)
            if (i & (1 << bit))
                table[i] |= uchar(0x80 >> bit);
    return table;
}();

// The light bit of four dots, the first in bit 0.
int lightOf(const quint32 *source)
{
    const __m128i dots = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(source)), 16);
    return _mm_movemask_ps(_mm_castsi128_ps(dots));
}
#endif

// One row of the canvas to one bit per dot: eight dots at a time with SSE2
// (the light bit of each moved to its sign, the signs taken as a mask),
// where the processor has it.
void threshold(const quint32 *source, int width, uchar *bits)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= width; x += 8) {
        const int light = lightOf(source + x) | lightOf(source + x + 4) << 4;
        bits[x / 8] = kReversed[~light & 0xff];
    }
#endif
    for (; x < width; x += 8)
        bits[x / 8] = inked(source + x, std::min(8, width - x));
}

QFont face(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Glyphs on the dot grid: crisper strokes once thresholded to one bit.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

struct RasterSheet::Laid
{
    int top = 0;
    int x = 0;
    std::unique_ptr<QTextLayout> text; // a cell
    QImage picture;                    // or a picture
    bool rule = false;                 // or a rule
};

RasterSheet::RasterSheet(int dots, int margin, int pixels, int pitch)
    : m_dots(dots)
    , m_margin(margin)
    , m_pixels(pixels)
    , m_pitch(pitch)
    , m_regular(face(pixels, false))
    , m_bold(face(pixels, true))
{
    // The baseline where a Latin line's ascent puts it; Arabic's marks
    // below fit in the rest of the pitch.
    m_baseline = std::min(pitch - 1, QFontMetrics(m_regular).ascent());
}

RasterSheet::~RasterSheet() = default;

QFont RasterSheet::font(bool bold, int pixels) const
{
    if (pixels <= 0 || pixels == m_pixels)
        return bold ? m_bold : m_regular;
    return face(pixels, bold);
}

int RasterSheet::pitch(int pixels) const
{
    if (pixels <= 0 || pixels == m_pixels)
        return m_pitch;
    return (m_pitch * pixels + m_pixels / 2) / m_pixels;
}

QString RasterSheet::plain(const QString &text)
{
    QString printable = text;
    for (QChar &c : printable)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    return printable.simplified();
}

int RasterSheet::advance(const QString &text, bool bold, int pixels) const
{
    // Measured as a cell lays it out (shaped, in its own direction), plus
    // a dot for the rounding of glyph positions.
    QTextLayout layout(text, font(bold, pixels));
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? int(std::ceil(line.naturalTextWidth())) + 1 : 0;
}

void RasterSheet::row(const QList<Cell> &cells)
{
    int height = 0;
    for (const Cell &cell : cells) {
        const QFont cellFont = font(cell.bold, cell.pixels);
        const int linePitch = pitch(cell.pixels);
        // The baseline where a Latin line's ascent puts it.
        const int baseline = cell.pixels <= 0 ? m_baseline : std::min(linePitch - 1, QFontMetrics(cellFont).ascent());
        auto layout = std::make_unique<QTextLayout>(cell.text, cellFont);
        // The glyphs shaped for the line breaks are kept for the drawing;
        // by default they are dropped and the text shaped again to draw it.
        layout->setCacheEnabled(true);
        QTextOption option(cell.align | Qt::AlignAbsolute);
        option.setTextDirection(cell.direction);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        int count = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(std::max(1, cell.to - cell.from));
            line.setPosition(QPointF(0, count * linePitch + baseline - line.ascent()));
            ++count;
        }
        layout->endLayout();
        height = std::max(height, count * linePitch);
        auto laid = std::make_unique<Laid>();
        laid->top = m_height;
        laid->x = cell.from;
        laid->text = std::move(layout);
        m_laid.push_back(std::move(laid));
    }
    m_height += height;
}

void RasterSheet::line(const QString &text, Qt::Alignment align, Qt::LayoutDirection direction, bool bold, int pixels)
{
    row({{text, left(), right(), align, direction, bold, pixels}});
}

void RasterSheet::rule()
{
    auto laid = std::make_unique<Laid>();
    laid->top = m_height;
    laid->rule = true;
    m_laid.push_back(std::move(laid));
    m_height += kRuleHeight;
}

void RasterSheet::gap(int dots)
{
    m_height += dots;
}

void RasterSheet::picture(const QImage &image, int maxHeight)
{
    if (image.isNull())
        return;
    // A picture already in black and white for the roll (the receipt's
    // logo as it is kept) is drawn as it is, dot for dot: scaling it again
    // would blur its dithering. The margins clip its edges.
    if (image.format() == QImage::Format_Mono && image.width() <= m_dots && image.height() <= maxHeight) {
        auto laid = std::make_unique<Laid>();
        laid->top = m_height;
        laid->x = (m_dots - image.width()) / 2;
        laid->picture = image;
        m_height += image.height();
        m_laid.push_back(std::move(laid));
        return;
    }
    QImage scaled = image.convertToFormat(QImage::Format_ARGB32);
    if (scaled.width() > width() || scaled.height() > maxHeight)
        scaled = scaled.scaled(width(), maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, scaled);
    auto laid = std::make_unique<Laid>();
    laid->top = m_height;
    laid->x = left() + (width() - flat.width()) / 2;
    laid->picture = flat.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
    m_height += flat.height();
    m_laid.push_back(std::move(laid));
}

QImage RasterSheet::draw() const
{
    QImage canvas(m_dots, std::max(1, m_height), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        // Text only inside the margins, whatever a glyph's overhang.
        painter.setClipRect(QRect(left(), 0, width(), canvas.height()));
        for (const auto &laid : m_laid) {
            if (laid->text)
                laid->text->draw(&painter, QPointF(laid->x, laid->top));
            else if (laid->rule)
                painter.fillRect(left(), laid->top + (kRuleHeight - kRuleThickness) / 2, width(), kRuleThickness,
                                 Qt::black);
            else
                painter.drawImage(laid->x, laid->top, laid->picture);
        }
    }
    // One bit per dot.
    QImage mono(canvas.width(), canvas.height(), QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < canvas.height(); ++y)
        threshold(reinterpret_cast<const quint32 *>(canvas.constScanLine(y)), canvas.width(), mono.scanLine(y));
    return mono;
}

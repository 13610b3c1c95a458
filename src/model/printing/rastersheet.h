// A sheet of receipt paper as dots: rows of text set by Qt's text engine
// (HarfBuzz shaping, each run in its own direction), rules, gaps and
// pictures, drawn into one one-bit image the width of the roll. A row is
// cells side by side, each a text in a span of the sheet aligned to one of
// its sides and wrapped inside it; the row is as high as its tallest cell.
// Nothing is inked within 'margin' dots of either edge.
// Usable off the UI thread: it draws into a QImage only.
#pragma once
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QTextLayout;

class RasterSheet
{
public:
    struct Cell
    {
        QString text;
        int from = 0; // the span, in dots from the sheet's left edge
        int to = 0;
        Qt::Alignment align = Qt::AlignLeft; // left, right or centred in the span, whatever the direction
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool bold = false;
        int pixels = 0; // the face's size in dots to the em; 0: the sheet's (its lines grow alike)
    };

    // The face: Noto Sans for Latin, Noto Sans Arabic for Arabic, 'pixels'
    // dots to the em; a row of text is 'pitch' dots high.
    RasterSheet(int dots, int margin, int pixels, int pitch);
    ~RasterSheet();
    RasterSheet(const RasterSheet &) = delete;
    RasterSheet &operator=(const RasterSheet &) = delete;

    [[nodiscard]] int left() const { return m_margin; }
    [[nodiscard]] int right() const { return m_dots - m_margin; }
    [[nodiscard]] int width() const { return right() - left(); }
    // The text's width on one line, in dots ('pixels' 0: the sheet's size).
    [[nodiscard]] int advance(const QString &text, bool bold = false, int pixels = 0) const;

    // A text from data (an order, the outlet, a cashier) as plain text:
    // control and format characters (line breaks, direction overrides)
    // become blanks, so no data can move what is printed around it.
    [[nodiscard]] static QString plain(const QString &text);

    void row(const QList<Cell> &cells);
    // A text alone, across the whole sheet.
    void line(const QString &text, Qt::Alignment align, Qt::LayoutDirection direction, bool bold = false,
              int pixels = 0);
    void rule();
    void gap(int dots);
    // A picture, scaled down to fit the sheet and 'maxHeight', centred and
    // dithered to black and white; transparent parts are paper. One in
    // black and white already (Format_Mono) that fits the roll is drawn as
    // it is, centred.
    void picture(const QImage &image, int maxHeight);

    // The sheet in Format_Mono, index 1 black: one bit per dot.
    [[nodiscard]] QImage draw() const;
    [[nodiscard]] int height() const { return m_height; }

private:
    struct Laid;
    // The face at 'pixels' (0: the sheet's size).
    [[nodiscard]] QFont font(bool bold, int pixels = 0) const;
    // Dots from one line to the next at 'pixels'.
    [[nodiscard]] int pitch(int pixels) const;

    int m_dots;
    int m_margin;
    int m_pixels;
    int m_pitch;
    int m_baseline;
    QFont m_regular;
    QFont m_bold;
    std::vector<std::unique_ptr<Laid>> m_laid;
    int m_height = 0;
};

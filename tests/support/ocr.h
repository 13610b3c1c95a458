// Printed receipts read back as a customer would: Debian's tesseract (with
// its Arabic and English data) reads an image, and the words each printed
// line should say are looked for in what it read, line after line.
#pragma once
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>

namespace Ocr {

// One line as read: its words (normalised) and the box of each.
struct Line
{
    QStringList words;
    QList<QRect> boxes;
};

// Words found of a line, Arabic and other apart.
struct Found
{
    int arabic = 0;
    int other = 0;
    [[nodiscard]] int total() const { return arabic + other; }
    Found &operator+=(const Found &more)
    {
        arabic += more.arabic;
        other += more.other;
        return *this;
    }
};

// Why OCR cannot run here (the package missing); empty when it can.
[[nodiscard]] QString missing();

// 'image' read with Arabic and English together, line by line.
[[nodiscard]] QList<Line> read(const QImage &image);

// A line's words as OCR and print compare: no accents, marks or tatweel,
// the Arabic letters OCR mixes up taken as one, punctuation at a word's
// ends dropped.
[[nodiscard]] QStringList words(const QString &line);
[[nodiscard]] bool isArabic(const QString &word);
// The Arabic words and the others of a printed line.
[[nodiscard]] Found count(const QString &line);

// The words of each expected line found in 'read': the lines matched in
// order (an expected line to one line read, or two where OCR split it;
// lines read that match none are passed over), so that most words are
// found. Within a line the Arabic words count in their order, the others
// in theirs when 'otherInOrder' (a left-to-right receipt); in a receipt
// laid out right to left OCR reads the cells of a line from the left, and
// a left-to-right run beside Arabic in no reliable order, so there the
// others count wherever they are in the line.
[[nodiscard]] QList<Found> foundInOrder(const QStringList &expected, const QList<Line> &read, bool otherInOrder);

} // namespace Ocr

#include "receiptimage.h"
#include "rastersheet.h"

#include <algorithm>

namespace ReceiptImage {

namespace {

constexpr int kGap = 12;           // dots between two cells of a row
constexpr int kIndent = 24;        // a narrow line's quantity under its name
constexpr int kBlank = kPitch / 2; // the gap under the outlet's address

constexpr Qt::LayoutDirection kLtr = Qt::LeftToRight;
constexpr Qt::LayoutDirection kRtl = Qt::RightToLeft;

// A text from the order or the outlet, as plain text.
QString plain(const QString &text)
{
    return RasterSheet::plain(text);
}

Qt::LayoutDirection directionOf(const QString &text)
{
    return text.isRightToLeft() ? kRtl : kLtr;
}

// A value inside a line of the other direction, kept as a run of its own:
// "26.50 AED" reads the same beside Arabic words.
QString isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069); // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
}

class Composer
{
public:
    Composer(RasterSheet &sheet, const ReceiptData &data, bool narrow)
        : m_sheet(sheet)
        , m_data(data)
        , m_narrow(narrow)
    {
    }

    void compose()
    {
        m_sheet.picture(m_data.outlet.logo, kLogoMaxHeight);
        centred(plain(m_data.outlet.name), true);
        centred(plain(m_data.outlet.address), false);
        m_sheet.gap(kBlank);
        heading(m_data.title, true, false);
        for (const ReceiptField &field : m_data.details)
            detail(field);
        m_sheet.rule();
        table();
        m_sheet.rule();
        amounts(m_data.amounts);
        m_sheet.rule();
        amounts(m_data.totals);
        m_sheet.rule();
        heading(m_data.thanks, false, true);
        centred(plain(m_data.outlet.footer).toUpper(), false);
        m_sheet.rule();
    }

private:
    [[nodiscard]] bool english() const { return m_data.printsEnglish(); }
    [[nodiscard]] bool arabic() const { return m_data.printsArabic(); }
    [[nodiscard]] bool both() const { return english() && arabic(); }
    [[nodiscard]] int left() const { return m_sheet.left(); }
    [[nodiscard]] int right() const { return m_sheet.right(); }
    [[nodiscard]] int width(const QString &text) const { return m_sheet.advance(text); }

    [[nodiscard]] QString value(const ReceiptWords &words) const { return plain(m_data.shown(words)); }

    void centred(const QString &text, bool bold)
    {
        if (!text.isEmpty())
            m_sheet.line(text, Qt::AlignHCenter, directionOf(text), bold);
    }

    // A label of its own line: the Arabic, then the English.
    void heading(const ReceiptWords &words, bool bold, bool upper)
    {
        if (arabic())
            centred(words.arabic, bold);
        if (english())
            centred(upper ? words.english.toUpper() : words.english, bold);
    }

    // The English label at the left and the Arabic at the right of one row
    // when both fit, else a row each.
    void labels(const ReceiptWords &words)
    {
        const int arabicWidth = width(words.arabic);
        if (width(words.english) + kGap + arabicWidth <= m_sheet.width()) {
            m_sheet.row({{words.english, left(), right() - arabicWidth - kGap, Qt::AlignLeft, kLtr},
                         {words.arabic, right() - arabicWidth, right(), Qt::AlignRight, kRtl}});
            return;
        }
        m_sheet.line(words.english, Qt::AlignLeft, kLtr);
        m_sheet.line(words.arabic, Qt::AlignRight, kRtl);
    }

    // "Date: 2026-12-16 12:30": the label, then the value as it flows.
    void detail(const ReceiptField &field)
    {
        const QString shown = value(field.value);
        if (!both()) {
            if (english())
                m_sheet.line(field.label.english + u' ' + isolated(shown), Qt::AlignLeft, kLtr);
            else
                m_sheet.line(field.label.arabic + u' ' + isolated(shown), Qt::AlignRight, kRtl);
            return;
        }
        const int englishWidth = width(field.label.english);
        const int arabicWidth = width(field.label.arabic);
        const int from = left() + englishWidth + kGap;
        const int to = right() - arabicWidth - kGap;
        if (to - from >= width(shown)) {
            m_sheet.row({{field.label.english, left(), from - kGap, Qt::AlignLeft, kLtr},
                         {shown, from, to, Qt::AlignLeft, directionOf(shown)},
                         {field.label.arabic, to + kGap, right(), Qt::AlignRight, kRtl}});
            return;
        }
        labels(field.label);
        m_sheet.line(shown, Qt::AlignLeft, directionOf(shown));
    }

    // Labels with amounts; the amounts right-aligned in a column of their
    // own: at the right in English, at the left in Arabic, between the two
    // labels in both.
    void amounts(const QList<ReceiptField> &fields)
    {
        int valueWidth = 0;
        int englishWidth = 0;
        int arabicWidth = 0;
        for (const ReceiptField &field : fields) {
            valueWidth = std::max(valueWidth, width(value(field.value)));
            englishWidth = std::max(englishWidth, width(field.label.english));
            arabicWidth = std::max(arabicWidth, width(field.label.arabic));
        }
        const bool oneRow = both() ? englishWidth + arabicWidth + valueWidth + 2 * kGap <= m_sheet.width()
                                   : m_sheet.width() - valueWidth - kGap >= m_sheet.width() / 3;
        for (const ReceiptField &field : fields) {
            const QString shown = value(field.value);
            if (!oneRow) {
                if (both())
                    labels(field.label);
                else if (english())
                    m_sheet.line(field.label.english, Qt::AlignLeft, kLtr);
                else
                    m_sheet.line(field.label.arabic, Qt::AlignRight, kRtl);
                m_sheet.line(shown, arabic() && !english() ? Qt::AlignLeft : Qt::AlignRight, kLtr);
                continue;
            }
            if (both()) {
                const int valueEnd = right() - arabicWidth - kGap;
                m_sheet.row({{field.label.english, left(), valueEnd - valueWidth - kGap, Qt::AlignLeft, kLtr},
                             {shown, valueEnd - valueWidth, valueEnd, Qt::AlignRight, kLtr},
                             {field.label.arabic, right() - arabicWidth, right(), Qt::AlignRight, kRtl}});
            } else if (english()) {
                m_sheet.row({{field.label.english, left(), right() - valueWidth - kGap, Qt::AlignLeft, kLtr},
                             {shown, right() - valueWidth, right(), Qt::AlignRight, kLtr}});
            } else {
                m_sheet.row({{field.label.arabic, left() + valueWidth + kGap, right(), Qt::AlignRight, kRtl},
                             {shown, left(), left() + valueWidth, Qt::AlignRight, kLtr}});
            }
        }
    }

    // The line table: a column for the names, one for the quantities and
    // one for the totals, mirrored in Arabic; narrow, or when the numbers
    // leave the names too little room, each quantity and total under its
    // name.
    void table()
    {
        QList<ReceiptWords> heads{m_data.itemHead, m_data.quantityHead, m_data.totalHead};
        for (ReceiptWords &head : heads)
            head.english = head.english.toUpper();
        const auto shownWidth = [this](const ReceiptWords &head) {
            return std::max(english() ? width(head.english) : 0, arabic() ? width(head.arabic) : 0);
        };
        int quantityWidth = shownWidth(heads[1]);
        int totalWidth = shownWidth(heads[2]);
        for (const ReceiptItem &item : m_data.items) {
            quantityWidth = std::max(quantityWidth, width(plain(item.quantity)));
            totalWidth = std::max(totalWidth, width(plain(item.total)));
        }
        const int nameWidth = m_sheet.width() - quantityWidth - totalWidth - 2 * kGap;
        if (m_narrow || nameWidth < m_sheet.width() / 3)
            narrowTable(heads);
        else
            wideTable(heads, nameWidth, quantityWidth);
    }

    // The Arabic receipt mirrors the table: the names at the right.
    [[nodiscard]] bool mirrored() const { return !english(); }

    using Span = std::pair<int, int>; // from, to: dots from the left edge

    // 'span' as laid out: mirrored about the sheet's middle in Arabic.
    [[nodiscard]] Span laid(Span span) const
    {
        if (!mirrored())
            return span;
        return {left() + right() - span.second, left() + right() - span.first};
    }

    void wideTable(const QList<ReceiptWords> &heads, int nameWidth, int quantityWidth)
    {
        // The name, quantity and total columns.
        const int nameEnd = left() + nameWidth;
        const int quantityEnd = nameEnd + kGap + quantityWidth;
        const QList<Span> at{laid({left(), nameEnd}), laid({nameEnd + kGap, quantityEnd}),
                             laid({quantityEnd + kGap, right()})};
        const Qt::Alignment start = mirrored() ? Qt::AlignRight : Qt::AlignLeft;
        const auto headRow = [&](bool inArabic) {
            QList<RasterSheet::Cell> cells;
            for (qsizetype i = 0; i < heads.size(); ++i) {
                const QString text = inArabic ? heads[i].arabic : heads[i].english;
                cells << RasterSheet::Cell{text, at[i].first, at[i].second, i == 0 ? start : Qt::AlignRight,
                                           inArabic ? kRtl : kLtr};
            }
            m_sheet.row(cells);
        };
        if (arabic())
            headRow(true);
        if (english())
            headRow(false);
        m_sheet.rule();
        for (const ReceiptItem &item : m_data.items) {
            const QString name = plain(item.name);
            m_sheet.row({{name, at[0].first, at[0].second, start, directionOf(name)},
                         {plain(item.quantity), at[1].first, at[1].second, Qt::AlignRight, kLtr},
                         {plain(item.total), at[2].first, at[2].second, Qt::AlignRight, kLtr}});
        }
    }

    void narrowTable(const QList<ReceiptWords> &heads)
    {
        const Qt::Alignment start = mirrored() ? Qt::AlignRight : Qt::AlignLeft;
        const Qt::Alignment end = mirrored() ? Qt::AlignLeft : Qt::AlignRight;
        // A quantity (or its head) at the start, indented, and a total at
        // the end of one row.
        const auto pair = [&](const QString &quantity, const QString &total, Qt::LayoutDirection direction) {
            const int totalFrom = right() - width(total);
            const Span quantityAt = laid({left() + kIndent, totalFrom - kGap});
            const Span totalAt = laid({totalFrom, right()});
            m_sheet.row({{quantity, quantityAt.first, quantityAt.second, start, direction},
                         {total, totalAt.first, totalAt.second, end, direction}});
        };
        if (both())
            labels(heads[0]);
        else
            m_sheet.line(english() ? heads[0].english : heads[0].arabic, start, english() ? kLtr : kRtl);
        if (arabic())
            pair(heads[1].arabic, heads[2].arabic, kRtl);
        if (english())
            pair(heads[1].english, heads[2].english, kLtr);
        m_sheet.rule();
        for (const ReceiptItem &item : m_data.items) {
            const QString name = plain(item.name);
            m_sheet.line(name, start, directionOf(name));
            pair(QStringLiteral("x") + plain(item.quantity), plain(item.total), kLtr);
        }
    }

    RasterSheet &m_sheet;
    const ReceiptData &m_data;
    bool m_narrow;
};

} // namespace

QImage draw(const ReceiptData &data, int dots, bool narrow)
{
    RasterSheet sheet(dots, kMargin, kPixels, kPitch);
    Composer(sheet, data, narrow).compose();
    return sheet.draw();
}

} // namespace ReceiptImage

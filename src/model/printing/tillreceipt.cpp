#include "tillreceipt.h"
#include "rastersheet.h"
#include "receiptimage.h"
#include "receipttext.h"
#include "utils/cents.h"

namespace TillReceipt {

namespace {

constexpr int kCountWidth = 5;
constexpr int kAmountWidth = 12;

QByteArray command(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (const int b : bytes)
        out += char(b);
    return out;
}

QByteArray padLeft(const QByteArray &text, int width)
{
    return text.size() >= width ? text : QByteArray(width - text.size(), ' ') + text;
}

} // namespace

QByteArray report(const QList<ReportRow> &rows, const ReceiptFormat &format)
{
    return printsImage(rows, format) ? image(rows, format) : text(rows, format);
}

bool printsImage(const QList<ReportRow> &rows, const ReceiptFormat &format)
{
    QStringList texts;
    for (const ReportRow &row : rows)
        texts << row.label << row.count << row.amount;
    return EscPos::printsImage(texts, format);
}

QByteArray image(const QList<ReportRow> &rows, const ReceiptFormat &format)
{
    RasterSheet sheet(format.dots(), ReceiptImage::kMargin, ReceiptImage::kPixels, ReceiptImage::kPitch);
    constexpr Qt::LayoutDirection ltr = Qt::LeftToRight;
    constexpr int gap = 12;
    constexpr int indent = 24; // a detail under its line
    // The counts and the amounts right-aligned in columns of their own, as
    // wide as the widest of them.
    int countWidth = 0;
    int amountWidth = 0;
    for (const ReportRow &row : rows) {
        countWidth = std::max(countWidth, sheet.advance(RasterSheet::plain(row.count)));
        amountWidth = std::max(amountWidth, sheet.advance(RasterSheet::plain(row.amount), true));
    }
    const int amountFrom = sheet.right() - amountWidth;
    const int countFrom = amountFrom - gap - countWidth;
    for (const ReportRow &row : rows) {
        const QString label = RasterSheet::plain(row.label);
        switch (row.kind) {
        case ReportRow::Kind::Title:
            sheet.line(label, Qt::AlignHCenter, ltr, true);
            break;
        case ReportRow::Kind::Heading:
            sheet.rule();
            sheet.line(label, Qt::AlignLeft, ltr, true);
            break;
        case ReportRow::Kind::Note:
            sheet.line(label, Qt::AlignLeft, ltr);
            break;
        case ReportRow::Kind::Line:
        case ReportRow::Kind::Detail:
        case ReportRow::Kind::Total: {
            const bool bold = row.kind == ReportRow::Kind::Total;
            const int from = sheet.left() + (row.kind == ReportRow::Kind::Detail ? indent : 0);
            const QList<RasterSheet::Cell> figures{
                {RasterSheet::plain(row.count), countFrom, amountFrom - gap, Qt::AlignRight, ltr, bold},
                {RasterSheet::plain(row.amount), amountFrom, sheet.right(), Qt::AlignRight, ltr, bold}};
            // Beside the label when it fits in what the figures leave;
            // otherwise under it.
            if (sheet.advance(label, bold) + gap <= countFrom - from) {
                sheet.row(QList<RasterSheet::Cell>{{label, from, countFrom - gap, Qt::AlignLeft, ltr, bold}} + figures);
            } else {
                sheet.row({{label, from, sheet.right(), Qt::AlignLeft, ltr, bold}});
                sheet.row(figures);
            }
            break;
        }
        }
    }
    sheet.rule();
    return EscPos::imageJob(sheet.draw(), format.drawerPin);
}

QByteArray text(const QList<ReportRow> &rows, const ReceiptFormat &format)
{
    const int width = format.columns();
    const auto text = [&format](const QString &value) { return ReceiptText::encode(value, format.codePage); };
    const QByteArray bold = command({EscPos::ESC, 'E', 1});
    const QByteArray plain = command({EscPos::ESC, 'E', 0});
    const QByteArray rule = QByteArray(width, '-') + '\n';
    const auto lines = [width](const QByteArray &value) {
        QByteArray out;
        for (const QByteArray &line : ReceiptText::wrap(value, width))
            out += line + '\n';
        return out;
    };

    QByteArray out =
        command({EscPos::ESC, '@', EscPos::ESC, 't', std::max(0, ReceiptText::codePageNumber(format.codePage))});
    if (format.drawerPin) // first, so the drawer opens while the rest prints
        out += EscPos::drawerPulse(format.drawerPin).mid(2);
    for (const ReportRow &row : rows) {
        const QByteArray label = text(row.label);
        switch (row.kind) {
        case ReportRow::Kind::Title:
            out += command({EscPos::ESC, 'a', 1}) + bold + lines(label) + plain + command({EscPos::ESC, 'a', 0});
            break;
        case ReportRow::Kind::Heading:
            out += rule + bold + lines(label) + plain;
            break;
        case ReportRow::Kind::Note:
            out += lines(label);
            break;
        case ReportRow::Kind::Line:
        case ReportRow::Kind::Detail:
        case ReportRow::Kind::Total: {
            // The count and the amount at the right, beside the label when
            // it fits in what they leave; otherwise under it.
            const QByteArray figures =
                (row.count.isEmpty() ? QByteArray(kCountWidth, ' ') : padLeft(text(row.count), kCountWidth))
                + padLeft(text(row.amount), kAmountWidth);
            const QByteArray shown = (row.kind == ReportRow::Kind::Detail ? "  " : "") + label.simplified();
            const QByteArray body = shown.size() + 1 + figures.size() <= width
                ? shown.leftJustified(width - figures.size(), ' ') + figures + '\n'
                : lines(shown) + padLeft(figures, width) + '\n';
            out += row.kind == ReportRow::Kind::Total ? bold + body + plain : body;
            break;
        }
        }
    }
    out += rule;
    out += command({EscPos::ESC, 'd', 4, EscPos::GS, 'V', 1});
    return out;
}

QList<ReportRow> slipRows(const CashMove &move, const QString &till)
{
    QList<ReportRow> rows;
    rows.append({ReportRow::Kind::Title,
                 move.kind == CashKind::In ? QStringLiteral("Cash in") : QStringLiteral("Cash out"),
                 {},
                 {}});
    rows.append({ReportRow::Kind::Note, QStringLiteral("Till %1").arg(till), {}, {}});
    rows.append({ReportRow::Kind::Note, move.at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), {}, {}});
    rows.append({ReportRow::Kind::Note, QStringLiteral("By %1").arg(move.cashier), {}, {}});
    rows.append({ReportRow::Kind::Total, QStringLiteral("Amount"), {}, Cents::text(move.cents)});
    rows.append({ReportRow::Kind::Note, QStringLiteral("Reason: %1").arg(move.reason), {}, {}});
    return rows;
}

QString html(const QList<ReportRow> &rows, int rollMm)
{
    QString body;
    for (const ReportRow &row : rows) {
        const QString label = row.label.toHtmlEscaped();
        switch (row.kind) {
        case ReportRow::Kind::Title:
            body += QStringLiteral("<h4>%1</h4>\n").arg(label);
            break;
        case ReportRow::Kind::Heading:
            body += QStringLiteral("<h5>%1</h5>\n").arg(label);
            break;
        case ReportRow::Kind::Note:
            body += QStringLiteral("<p>%1</p>\n").arg(label);
            break;
        case ReportRow::Kind::Line:
        case ReportRow::Kind::Detail:
        case ReportRow::Kind::Total:
            body += QStringLiteral("<div class=\"%1\"><span>%2</span><span>%3</span><span>%4</span></div>\n")
                        .arg(row.kind == ReportRow::Kind::Total        ? QStringLiteral("total")
                                 : row.kind == ReportRow::Kind::Detail ? QStringLiteral("detail")
                                                                       : QStringLiteral("line"),
                             label, row.count.toHtmlEscaped(), row.amount.toHtmlEscaped());
            break;
        }
    }
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"UTF-8\">\n<style>\n"
               "* { margin: 0; padding: 0; box-sizing: border-box; font-family: monospace; font-size: 12px; }\n"
               ".wrapper { width: %1mm; padding: 4px; }\n"
               "h4 { text-align: center; font-size: 16px; margin-bottom: 4px; }\n"
               "h5 { font-size: 13px; margin-top: 6px; border-top: 1px solid black; }\n"
               "div { display: flex; }\n"
               "div span:first-child { flex: 1; }\n"
               "div span:nth-child(2) { width: 4em; text-align: right; }\n"
               "div span:nth-child(3) { width: 7em; text-align: right; }\n"
               "div.detail span:first-child { padding-left: 1em; }\n"
               "div.total { font-weight: bold; }\n"
               "</style>\n<title>Tarvik report</title>\n</head>\n<body>\n<main class=\"wrapper\">\n%2</main>\n"
               "</body>\n</html>\n")
        .arg(rollMm)
        .arg(body);
}

} // namespace TillReceipt

#include "html.h"
#include "model/printing/receiptdata.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"

namespace {

// Also escapes double quotes, which lets the result stand inside a quoted attribute such as the
// logo's src.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// "%1" is the roll width and the sole placeholder. The other percent signs, as in "width: 90%;",
// are left alone by arg because no digit follows them; a new rule must keep to that.
const char *const kRules = R"(* { margin: 0; padding: 0; box-sizing: border-box; font-family: monospace; }
.wrapper { width: %1mm; padding: 4px; overflow: hidden; }
header { text-align: center; width: 90%; margin: 0 auto 8px auto; }
header img { height: 60px; }
header h1, header h2, header h3, header h4, header h5, header h6 { font-size: 16px; }
header p { font-size: 12px; }
section { width: 100%; font-size: 12px; }
section h1, section h2, section h3, section h4, section h5, section h6 { font-size: 14px; text-align: center; margin-bottom: 4px; }
section table { width: 100%; border-collapse: collapse; margin: 4px 0; border-top: 1px solid black; border-bottom: 1px solid black; }
section table thead th { border-bottom: 1px solid black; text-align: left; text-transform: uppercase; }
section table td { overflow-wrap: anywhere; }
section .summary { border-bottom: 1px solid black; margin-bottom: 4px; padding-bottom: 4px; }
section .summary div { display: flex; justify-content: space-between; align-items: center; }
footer { text-align: center; text-transform: uppercase; padding-bottom: 4px; border-bottom: 1px solid black; }
)";

// What Arabic receipts add to the style sheet: a face with Arabic letters,
// header cells at the start of their column, the Arabic of both languages
// at the right.
QString languageRules(ReceiptLanguage language)
{
    if (language == ReceiptLanguage::English)
        return {};
    const QString rules = QStringLiteral("* { font-family: \"Noto Sans Mono\", \"Noto Sans Arabic\", monospace; }\n"
                                         "section table thead th { text-align: start; }\n"
                                         ".ar { float: right; }\n");
    return rules + QStringLiteral("@media print {\n") + rules + QStringLiteral("}\n");
}

// The document's language and direction: Arabic alone reads right to left;
// both languages keep the English layout with the Arabic beside it.
QString htmlAttributes(ReceiptLanguage language)
{
    return language == ReceiptLanguage::Arabic ? QStringLiteral("lang=\"ar\" dir=\"rtl\"")
                                               : QStringLiteral("lang=\"en\"");
}

QString head(ReceiptLanguage language)
{
    return QStringLiteral("<!DOCTYPE html>\n<html %1>\n<head>\n").arg(htmlAttributes(language))
        + QStringLiteral("<meta charset=\"UTF-8\" />\n"
                         "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />\n"
                         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />\n"
                         "<style id=\"style\">\n%1</style>\n"
                         "<title>POS RECIEPT</title>\n</head>\n<body>\n")
              .arg(html::styleSheet() + languageRules(language));
}

// A label in the receipt's language; in both, the Arabic over the English.
QString label(const ReceiptData &data, const ReceiptWords &words)
{
    if (!data.printsArabic())
        return escaped(words.english);
    const QString arabic = escaped(words.arabic);
    if (!data.printsEnglish())
        return arabic;
    return QStringLiteral("<span lang=\"ar\" dir=\"rtl\">%1</span><br />%2").arg(arabic, escaped(words.english));
}

// A value beside labels of either direction, kept in its own: "26.50 AED"
// reads the same in an Arabic line.
QString value(const ReceiptData &data, const ReceiptWords &words)
{
    const QString shown = escaped(data.shown(words));
    return data.printsArabic() ? QStringLiteral("<bdi>%1</bdi>").arg(shown) : shown;
}

// A product name as the backend gave it, in its own direction in an Arabic
// receipt (an English name with brackets reads the same as in English).
QString name(const ReceiptData &data, const QString &text)
{
    return data.printsArabic() ? QStringLiteral("<bdi>%1</bdi>").arg(escaped(text)) : escaped(text);
}

// The header with the outlet, and the order section up to its line table.
QString header(const QString &logo, const ReceiptData &data)
{
    QString details;
    for (const ReceiptField &field : data.details) {
        // "Inv.: INV-0042"; in both, the Arabic label at the end of the line.
        if (data.printsEnglish() && data.printsArabic())
            details += QStringLiteral("<p>%1 %2 <span lang=\"ar\" dir=\"rtl\" class=\"ar\">%3</span></p>\n")
                           .arg(escaped(field.label.english), value(data, field.value), escaped(field.label.arabic));
        else
            details += QStringLiteral("<p>%1 %2</p>\n").arg(label(data, field.label), value(data, field.value));
    }
    return QStringLiteral("<main class=\"wrapper\">\n<header>\n"
                          "<img src=\"%1\" alt=\"Logo\" />\n<h4>%2</h4>\n<p>%3</p>\n</header>\n"
                          "<section>\n<h6>%4</h6>\n<div>\n%5</div>\n")
        .arg(escaped(logo), escaped(data.outlet.name), escaped(data.outlet.address), label(data, data.title), details);
}

QString lineTable(const ReceiptData &data)
{
    QString rows;
    for (const ReceiptItem &item : data.items)
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(name(data, item.name), escaped(item.quantity), escaped(item.total));
    return QStringLiteral("<table>\n<thead><tr><th>%1</th><th>%2</th><th>%3</th></tr></thead>\n"
                          "<tbody>\n%4</tbody>\n</table>\n")
        .arg(label(data, data.itemHead), label(data, data.quantityHead), label(data, data.totalHead), rows);
}

// One summary row: the label at the start, the value at the end; in both
// languages, the English label, the value and the Arabic label.
QString summaryRow(const ReceiptData &data, const ReceiptField &field)
{
    if (data.printsEnglish() && data.printsArabic())
        return QStringLiteral("<div><p>%1</p><p>%2</p><p lang=\"ar\" dir=\"rtl\">%3</p></div>\n")
            .arg(escaped(field.label.english), value(data, field.value), escaped(field.label.arabic));
    return QStringLiteral("<div><p>%1</p><p>%2</p></div>\n").arg(label(data, field.label), value(data, field.value));
}

QString summary(const ReceiptData &data)
{
    QString out = QStringLiteral("<div class=\"summary\">\n");
    for (const ReceiptField &field : data.amounts)
        out += summaryRow(data, field);
    out += QStringLiteral("</div>\n<div class=\"summary\">\n");
    for (const ReceiptField &field : data.totals)
        out += summaryRow(data, field);
    return out + QStringLiteral("</div>\n</section>\n");
}

QString footer(const ReceiptData &data)
{
    return QStringLiteral("<footer>\n<p>%1</p>\n<p>%2</p>\n</footer>\n</main>\n</body>\n</html>\n")
        .arg(label(data, data.thanks), escaped(data.outlet.footer));
}

} // namespace

QString html::styleSheet()
{
    // For an 80 mm roll the wrapper rule becomes "width: 80mm".
    const QString rules = QString::fromUtf8(kRules).arg(Installation::current().receiptRollMm);
    // The same rules are given twice, once for every medium and once inside the print block, where
    // the page break class is added.
    return rules + QStringLiteral("@media print {\n") + rules
        + QStringLiteral(".pgBreak { page-break-after: always; }\n}\n");
}

QString html::logoSource(const QString &url, const QString &logo)
{
    // Plain joining: no slash is added between the parts, so the stored values must bring their
    // own.
    return Url::api() + url + logo;
}

QCoro::Task<QUrl> html::logoUrl()
{
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    const QString logo = co_await OfflineData::getOfflineData(PrefKey::logo);
    co_return QUrl(logoSource(url, logo));
}

QCoro::Task<QString> html::invoiceGenerator(Order order)
{
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    const QString logo = co_await OfflineData::getOfflineData(PrefKey::logo);
    ReceiptOutlet outlet;
    outlet.name = co_await OfflineData::getOfflineData(PrefKey::outletName);
    outlet.address = co_await OfflineData::getOfflineData(PrefKey::outletAddress);
    outlet.footer = co_await OfflineData::getOfflineData(PrefKey::footer);
    const ReceiptLanguage language =
        ReceiptLanguages::parse(Installation::current().receiptLanguage).value_or(ReceiptLanguage::English);
    const ReceiptData data = ReceiptData::build(order, outlet, language);
    co_return head(language) + header(logoSource(url, logo), data) + lineTable(data) + summary(data) + footer(data);
}

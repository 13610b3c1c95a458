/*
 * Builds the receipt as one HTML string from an order and the stored outlet settings.
 * invoiceGenerator joins the pieces in a fixed order, because tags opened in one are closed in a
 * later one: head opens the body, header opens the main and section elements, summary closes the
 * section, and footer closes the rest. The style sheet is embedded in the head, with its width
 * taken from the installation's roll size.
 */
#include "html.h"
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

// A missing name is printed as the word "null", unlike the invoice screen's table, which leaves
// the cell empty.
QString optionalText(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString optionalNumber(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QStringLiteral("null");
}

// One summary row: a label at the left, a value at the right.
QString summaryRow(const QString &label, const QString &value)
{
    // Both texts go in through a single arg call, so a "%1" or "%2" inside one of them is not
    // taken for a placeholder. Chained arg calls would replace it.
    return QStringLiteral("<div><p>%1</p><p>%2</p></div>\n").arg(escaped(label), escaped(value));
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

QString head()
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                          "<meta charset=\"UTF-8\" />\n"
                          "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />\n"
                          "<style id=\"style\">\n%1</style>\n"
                          "<title>POS RECIEPT</title>\n</head>\n<body>\n")
        .arg(html::styleSheet());
}

// The header with the outlet, and the order section up to its line table.
QString header(const QString &logo, const QString &outletName, const QString &outletAddress, const Order &order)
{
    // All six values are filled in by one arg call, for the same reason as in summaryRow. The
    // section opened here stays open for the line table and the summary.
    return QStringLiteral("<main class=\"wrapper\">\n<header>\n"
                          "<img src=\"%1\" alt=\"Logo\" />\n<h4>%2</h4>\n<p>%3</p>\n</header>\n"
                          "<section>\n<h6>POS Invoice</h6>\n"
                          "<div>\n<p>Inv.: %4</p>\n<p>Date: %5</p>\n<p>Tr. mode: %6</p>\n</div>\n")
        .arg(escaped(logo), escaped(outletName), escaped(outletAddress), escaped(order.invoiceNumber),
             escaped(order.invoiceDate), escaped(order.payType));
}

QString lineTable(const Order &order)
{
    QString rows;
    // Each cell is escaped before the rows are joined, as the joined rows are markup and go into
    // the table unescaped.
    for (const OrderProduct &line : order.lines)
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(escaped(optionalText(line.name)), escaped(optionalNumber(line.quantity)), escaped(line.total));
    return QStringLiteral("<table>\n<thead><tr><th>item</th><th>qty</th><th>total(AED)</th></tr></thead>\n"
                          "<tbody>\n%1</tbody>\n</table>\n")
        .arg(rows);
}

// Prints the amounts as the order holds them and calculates nothing. "Total items:" counts lines,
// not pieces: two lines with quantities 3 and 1 give 2.
QString summary(const Order &order)
{
    const QString aed = QStringLiteral(" AED");
    return QStringLiteral("<div class=\"summary\">\n") + summaryRow(QStringLiteral("Subtotal:"), order.grossTotal + aed)
        + summaryRow(QStringLiteral("VAT :"), order.vatAmount + aed)
        + summaryRow(QStringLiteral("Discount @ 10%:"), order.discount + aed)
        + QStringLiteral("</div>\n<div class=\"summary\">\n")
        + summaryRow(QStringLiteral("Net total:"), order.netTotal + aed)
        + summaryRow(QStringLiteral("Total items:"), QString::number(order.lines.size()))
        + QStringLiteral("</div>\n</section>\n");
}

QString footer(const QString &text)
{
    return QStringLiteral("<footer>\n<p>thank you</p>\n<p>%1</p>\n</footer>\n</main>\n</body>\n</html>\n")
        .arg(escaped(text));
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

// The order is taken by value, so the coroutine keeps its own copy while it waits for the
// settings.
QCoro::Task<QString> html::invoiceGenerator(Order order)
{
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    const QString logo = co_await OfflineData::getOfflineData(PrefKey::logo);
    const QString outletName = co_await OfflineData::getOfflineData(PrefKey::outletName);
    const QString outletAddress = co_await OfflineData::getOfflineData(PrefKey::outletAddress);
    const QString document =
        head() + header(logoSource(url, logo), outletName, outletAddress, order) + lineTable(order) + summary(order);
    const QString footerText = co_await OfflineData::getOfflineData(PrefKey::footer);
    co_return document + footer(footerText);
}

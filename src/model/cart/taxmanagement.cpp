#include "taxmanagement.h"
#include "utils/numbertext.h"

namespace {

struct Line
{
    double net; // price x count
    double vat; // percentage, 0 when absent
};

// Parses every line first, so a bad price anywhere fails the whole figure.
QList<Line> netLines(const QList<CartProduct> &lines)
{
    QList<Line> result;
    result.reserve(lines.size());
    for (const CartProduct &line : lines)
        result.append({NumberText::parseDouble(line.price) * double(line.count), line.tax.value_or(0.0)});
    return result;
}

// Each line's share of the discount. An amount spread over a cart whose net
// amounts are all 0 gives every line a share of 0.
QList<double> shares(const QList<Line> &lines, double value, int type)
{
    double subtotal = 0;
    for (const Line &line : lines)
        subtotal += line.net;
    QList<double> result;
    result.reserve(lines.size());
    for (const Line &line : lines) {
        if (type == 0)
            result.append((line.net * value) / 100);
        else
            result.append(subtotal == 0 ? 0.0 : (line.net / subtotal) * value);
    }
    return result;
}

} // namespace

double TaxManagement::getSubTotal(const QList<CartProduct> &lines)
{
    double sum = 0;
    for (const Line &line : netLines(lines))
        sum += line.net;
    return sum;
}

double TaxManagement::getTotalTax(const QList<CartProduct> &lines)
{
    double sum = 0;
    for (const Line &line : netLines(lines))
        sum += (line.net * line.vat) / 100;
    return sum;
}

double TaxManagement::getTotal(const QList<CartProduct> &lines)
{
    double sum = 0;
    for (const Line &line : netLines(lines))
        sum += line.net + (line.net * line.vat) / 100;
    return sum;
}

double TaxManagement::getDiscount(const QList<CartProduct> &lines, double value, int type)
{
    double sum = 0;
    for (double share : shares(netLines(lines), value, type))
        sum += share;
    return sum;
}

double TaxManagement::getTotalTaxWithDiscount(const QList<CartProduct> &lines, double value, int type)
{
    const QList<Line> parsed = netLines(lines);
    const QList<double> discount = shares(parsed, value, type);
    double sum = 0;
    for (qsizetype i = 0; i < parsed.size(); ++i)
        sum += ((parsed[i].net - discount[i]) * parsed[i].vat) / 100;
    return sum;
}

double TaxManagement::getTotalWithDiscount(const QList<CartProduct> &lines, double value, int type)
{
    const QList<Line> parsed = netLines(lines);
    const QList<double> discount = shares(parsed, value, type);
    double sum = 0;
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        const double net = parsed[i].net - discount[i];
        sum += net + (net * parsed[i].vat) / 100;
    }
    return sum;
}

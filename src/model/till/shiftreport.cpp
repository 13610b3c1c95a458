#include "shiftreport.h"
#include "database/sqlconnection.h"
#include "database/tilljournal.h"

const char *const ShiftReport::kOrdersSql =
    "SELECT journal_paytype, journal_company, journal_ordertype, journal_state, COUNT(*), SUM(journal_subtotal), "
    "SUM(journal_vat), SUM(journal_discount), SUM(journal_total), SUM(journal_cash_received - journal_change), "
    "SUM(journal_card) FROM tbl_journal WHERE journal_shift = ? GROUP BY 1, 2, 3, 4";

const char *const ShiftReport::kCashSql = "SELECT journalcash_kind, COUNT(*), SUM(journalcash_amount) "
                                          "FROM tbl_journalcash WHERE journalcash_shift = ? GROUP BY 1";

namespace {

void add(ReportLine &line, qint64 count, qint64 amount)
{
    line.count += count;
    line.amount += amount;
}

// The line named 'name' in 'lines', made at the end when missing.
ReportLine &named(QList<ReportLine> &lines, const QString &name)
{
    for (ReportLine &line : lines)
        if (line.name == name)
            return line;
    lines.append(ReportLine{name, 0, 0});
    return lines.last();
}

// One group of orders (same pay type, company, order type and state).
struct Group
{
    QString payType;
    QString company;
    QString orderType;
    QString state;
    qint64 count = 0;
    qint64 subtotal = 0;
    qint64 vat = 0;
    qint64 discount = 0;
    qint64 total = 0;
    qint64 cashKept = 0;
    qint64 card = 0;
};

void fold(ShiftReport &report, const Group &g)
{
    report.orders += g.count;
    report.gross += g.subtotal;
    report.vat += g.vat;
    report.discount += g.discount;
    report.net += g.total;
    if (g.payType == u"Cash") {
        add(report.cash, g.count, g.cashKept);
    } else if (g.payType == u"Card") {
        add(report.card, g.count, g.card);
    } else if (g.payType == u"Cash & card") {
        add(report.cashAndCard, g.count, g.total);
        report.splitCash += g.cashKept;
        report.splitCard += g.card;
    } else if (g.payType == u"Delivery company") {
        add(named(report.companies, g.company), g.count, g.total);
    } else {
        add(report.otherPay, g.count, g.total);
    }
    add(named(report.orderTypes, g.orderType), g.count, g.total);
    namespace S = TillJournal::State;
    ReportLine *state = g.state == S::placed ? &report.placed
        : g.state == S::sent                 ? &report.sent
        : g.state == S::queued               ? &report.waiting
        : g.state == S::setAside             ? &report.setAside
                                             : &report.removed;
    add(*state, g.count, g.total);
}

// Order types in the order of the payment form, then any other.
void sortOrderTypes(QList<ReportLine> &lines)
{
    static const QStringList known{QStringLiteral("Dine in"), QStringLiteral("Delivery"), QStringLiteral("Take away")};
    std::stable_sort(lines.begin(), lines.end(), [](const ReportLine &a, const ReportLine &b) {
        const qsizetype x = known.indexOf(a.name) < 0 ? known.size() : known.indexOf(a.name);
        const qsizetype y = known.indexOf(b.name) < 0 ? known.size() : known.indexOf(b.name);
        return x != y ? x < y : a.name < b.name;
    });
}

Json lineJson(const ReportLine &line)
{
    return Json{{"name", line.name.toStdString()}, {"count", line.count}, {"amount", line.amount}};
}

ReportLine lineFrom(const Json &json)
{
    return ReportLine{JsonUtil::requireString(json, "name"), JsonUtil::requireInt(json, "count"),
                      JsonUtil::requireInt(json, "amount")};
}

Json linesJson(const QList<ReportLine> &lines)
{
    Json array = Json::array();
    for (const ReportLine &line : lines)
        array.push_back(lineJson(line));
    return array;
}

QList<ReportLine> linesFrom(const Json &json)
{
    QList<ReportLine> lines;
    for (const Json &line : JsonUtil::requireArray(json, "lines"))
        lines.append(lineFrom(line));
    return lines;
}

QString timeText(const QDateTime &at)
{
    return at.isValid() ? TillJournal::timeText(at) : QString();
}

QDateTime timeFrom(const Json &json, std::string_view key)
{
    const QString text = JsonUtil::requireString(json, key);
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
}

} // namespace

ShiftReport ShiftReport::read(SqlConnection &c, const Shift &shift)
{
    TillJournal::ensureTables(c);
    ShiftReport report;
    report.shift = shift;
    c.eachRow(QString::fromLatin1(kOrdersSql), {shift.id}, [&report](const NativeRow &row) {
        fold(report,
             Group{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString(),
                   row.value(4).toLongLong(), row.value(5).toLongLong(), row.value(6).toLongLong(),
                   row.value(7).toLongLong(), row.value(8).toLongLong(), row.value(9).toLongLong(),
                   row.value(10).toLongLong()});
    });
    std::sort(report.companies.begin(), report.companies.end(),
              [](const ReportLine &a, const ReportLine &b) { return a.name < b.name; });
    sortOrderTypes(report.orderTypes);
    c.eachRow(QString::fromLatin1(kCashSql), {shift.id}, [&report](const NativeRow &row) {
        const QString kind = row.value(0).toString();
        const qint64 count = row.value(1).toLongLong();
        const qint64 amount = row.value(2).toLongLong();
        if (kind == u"in")
            add(report.cashIn, count, amount);
        else if (kind == u"out")
            add(report.cashOut, count, amount);
        else
            report.noSales += count;
    });
    return report;
}

Json ShiftReport::toJson() const
{
    Json json = Json::object();
    json["shift"] = Json{{"id", shift.id},
                         {"till", shift.till.toStdString()},
                         {"number", shift.number},
                         {"openedAt", timeText(shift.openedAt).toStdString()},
                         {"openedBy", shift.openedBy.toStdString()},
                         {"float", shift.floatCents},
                         {"floatCounted", shift.floatCounted},
                         {"closedAt", timeText(shift.closedAt).toStdString()},
                         {"closedBy", shift.closedBy.toStdString()},
                         {"z", shift.zNumber}};
    json["orders"] = orders;
    json["gross"] = gross;
    json["vat"] = vat;
    json["discount"] = discount;
    json["net"] = net;
    json["cash"] = lineJson(cash);
    json["card"] = lineJson(card);
    json["cashAndCard"] = lineJson(cashAndCard);
    json["splitCash"] = splitCash;
    json["splitCard"] = splitCard;
    json["companies"] = linesJson(companies);
    json["otherPay"] = lineJson(otherPay);
    json["orderTypes"] = linesJson(orderTypes);
    json["placed"] = lineJson(placed);
    json["sent"] = lineJson(sent);
    json["waiting"] = lineJson(waiting);
    json["setAside"] = lineJson(setAside);
    json["removed"] = lineJson(removed);
    json["unresolved"] = lineJson(unresolved);
    json["cashIn"] = lineJson(cashIn);
    json["cashOut"] = lineJson(cashOut);
    json["noSales"] = noSales;
    return json;
}

ShiftReport ShiftReport::fromJson(const Json &json)
{
    JsonUtil::requireObject(json, "shift report");
    ShiftReport r;
    const Json &s = JsonUtil::requireObject(JsonUtil::member(json, "shift"), "shift");
    r.shift.id = JsonUtil::requireInt(s, "id");
    r.shift.till = JsonUtil::requireString(s, "till");
    r.shift.number = JsonUtil::requireInt(s, "number");
    r.shift.openedAt = timeFrom(s, "openedAt");
    r.shift.openedBy = JsonUtil::requireString(s, "openedBy");
    r.shift.floatCents = JsonUtil::requireInt(s, "float");
    r.shift.floatCounted = JsonUtil::requireBool(s, "floatCounted");
    r.shift.closedAt = timeFrom(s, "closedAt");
    r.shift.closedBy = JsonUtil::requireString(s, "closedBy");
    r.shift.zNumber = JsonUtil::requireInt(s, "z");
    r.orders = JsonUtil::requireInt(json, "orders");
    r.gross = JsonUtil::requireInt(json, "gross");
    r.vat = JsonUtil::requireInt(json, "vat");
    r.discount = JsonUtil::requireInt(json, "discount");
    r.net = JsonUtil::requireInt(json, "net");
    r.cash = lineFrom(JsonUtil::member(json, "cash"));
    r.card = lineFrom(JsonUtil::member(json, "card"));
    r.cashAndCard = lineFrom(JsonUtil::member(json, "cashAndCard"));
    r.splitCash = JsonUtil::requireInt(json, "splitCash");
    r.splitCard = JsonUtil::requireInt(json, "splitCard");
    r.companies = linesFrom(JsonUtil::member(json, "companies"));
    r.otherPay = lineFrom(JsonUtil::member(json, "otherPay"));
    r.orderTypes = linesFrom(JsonUtil::member(json, "orderTypes"));
    r.placed = lineFrom(JsonUtil::member(json, "placed"));
    r.sent = lineFrom(JsonUtil::member(json, "sent"));
    r.waiting = lineFrom(JsonUtil::member(json, "waiting"));
    r.setAside = lineFrom(JsonUtil::member(json, "setAside"));
    r.removed = lineFrom(JsonUtil::member(json, "removed"));
    r.unresolved = lineFrom(JsonUtil::member(json, "unresolved"));
    r.cashIn = lineFrom(JsonUtil::member(json, "cashIn"));
    r.cashOut = lineFrom(JsonUtil::member(json, "cashOut"));
    r.noSales = JsonUtil::requireInt(json, "noSales");
    return r;
}

#include "zreport.h"

#include "utils/errors.h"

#include <algorithm>
#include <cstdlib>

QList<CountHead> ZReport::heads(const ShiftReport &report, const DrawerCount &count)
{
    QList<CountHead> heads{{CountHead::Kind::Cash, QString(), report.expectedCash(), count.cash},
                           {CountHead::Kind::Card, QString(), report.cardTotal(), count.card}};
    for (const ReportLine &company : report.companies)
        heads.append({CountHead::Kind::Company, company.name, company.amount, 0});
    for (const ReportLine &counted : count.companies) {
        auto head = std::find_if(heads.begin(), heads.end(), [&counted](const CountHead &h) {
            return h.kind == CountHead::Kind::Company && h.name == counted.name;
        });
        if (head == heads.end())
            heads.append({CountHead::Kind::Company, counted.name, 0, counted.amount});
        else
            head->counted = counted.amount;
    }
    return heads;
}

bool ZReport::needsReason(const QList<CountHead> &heads, qint64 variance)
{
    return std::any_of(heads.begin(), heads.end(),
                       [variance](const CountHead &head) { return std::llabs(head.difference()) > variance; });
}

QByteArray ZReport::toJson() const
{
    Json json = Json::object();
    json["report"] = report.toJson();
    Json companies = Json::array();
    for (const ReportLine &company : counted.companies)
        companies.push_back(Json{{"name", company.name.toStdString()}, {"amount", company.amount}});
    Json denominations = Json::array();
    for (const qint64 n : counted.denominations)
        denominations.push_back(n);
    json["counted"] = Json{
        {"cash", counted.cash}, {"denominations", denominations}, {"card", counted.card}, {"companies", companies}};
    json["reason"] = reason.toStdString();
    Json orders = Json::array();
    for (const WaitingOrder &order : waiting)
        orders.push_back(Json{{"receipt", order.receipt},
                              {"key", order.key.toStdString()},
                              {"total", order.total},
                              {"state", order.state.toStdString()}});
    json["waiting"] = orders;
    return JsonUtil::dump(json);
}

ZReport ZReport::fromJson(const QByteArray &text)
{
    const Json json = JsonUtil::parse(text);
    JsonUtil::requireObject(json, "Z report");
    ZReport z;
    z.report = ShiftReport::fromJson(JsonUtil::member(json, "report"));
    const Json &counted = JsonUtil::requireObject(JsonUtil::member(json, "counted"), "counted");
    z.counted.cash = JsonUtil::requireInt(counted, "cash");
    z.counted.card = JsonUtil::requireInt(counted, "card");
    for (const Json &n : JsonUtil::requireArray(JsonUtil::member(counted, "denominations"), "denominations")) {
        if (!n.is_number_integer())
            throw JsonError(QStringLiteral("a denomination count is no whole number"));
        z.counted.denominations.append(n.get<qint64>());
    }
    for (const Json &company : JsonUtil::requireArray(JsonUtil::member(counted, "companies"), "companies"))
        z.counted.companies.append(
            {JsonUtil::requireString(company, "name"), 0, JsonUtil::requireInt(company, "amount")});
    z.reason = JsonUtil::requireString(json, "reason");
    for (const Json &order : JsonUtil::requireArray(JsonUtil::member(json, "waiting"), "waiting"))
        z.waiting.append({JsonUtil::requireInt(order, "receipt"), JsonUtil::requireString(order, "key"),
                          JsonUtil::requireInt(order, "total"), JsonUtil::requireString(order, "state")});
    return z;
}

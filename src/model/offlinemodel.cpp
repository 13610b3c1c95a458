#include "offlinemodel.h"
#include "groupsmodel.h"
#include "productsmodel.h"
#include "workprogress.h"
#include "app/mytoast.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "networking/offlinedata.h"
#include "networking/url.h"
#include "utils/clock.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/log.h"

#include <QRegularExpression>
#include <QTime>

namespace {

// A stored time of day written as hours, minutes and seconds ("09:00:00").
QTime timeOfDay(const QString &text)
{
    // The pattern checks only the shape and QTime checks the ranges, so "9:5:0" is read while
    // "24:00:00" is refused as invalid.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(text);
    const QTime time = match.hasMatch()
        ? QTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
        : QTime();
    if (!time.isValid())
        throw TarvikError(QStringLiteral("the stored opening hours cannot be read: \"%1\" is not hours:minutes:seconds")
                              .arg(text.left(40)));
    return time;
}

const Json &requireObjectField(const Json &object, std::string_view key, const char *where)
{
    const Json &value = JsonUtil::member(object, key);
    if (!value.is_object())
        throw JsonError(QStringLiteral("settings answer: \"%1\" must be an object, got %2")
                            .arg(QLatin1String(where), JsonUtil::typeName(value)));
    return value;
}

QCoro::Task<> store(const char *key, const Json &object, std::string_view field)
{
    co_await OfflineData::addOfflineData(QString::fromLatin1(key), JsonUtil::toPreference(JsonUtil::member(object, field)));
}

} // namespace

QCoro::Task<> OfflineModel::getSettings(QString outlet)
{
    const QString token = co_await OfflineData::getOfflineData(QStringLiteral("token"));
    const QString url = co_await OfflineData::getOfflineData(QStringLiteral("url"));
    HttpClient client;
    const HttpResponse response =
        co_await client.get(Url::route(url, QStringLiteral("settings"), outlet), HttpClient::authorization(token));
    if (response.status != 200)
        co_return;
    const Json answer = JsonUtil::parse(response.body);
    JsonUtil::requireObject(answer, "settings answer");
    const Json &outletObject = requireObjectField(answer, "outlet", "outlet");
    const Json &country = requireObjectField(outletObject, "country", "outlet.country");
    co_await store("currency", country, "currency_code");
    co_await store("outletname", outletObject, "name");
    co_await store("outletaddress", outletObject, "address");
    co_await store("logo", answer, "logo");
    co_await store("opentime", answer, "default_opening_time");
    co_await store("closetime", answer, "default_closing_time");
    co_await store("footer", answer, "footer_for_invoice");
}

QCoro::Task<bool> OfflineModel::appOffline(QString outlet)
{
    const WorkProgress::Run progress(WorkProgress::catalogueRefresh());
    bool answer = false;
    if (co_await Networking::checkConnectivity()) {
        co_await getSettings(outlet);
        try {
            co_await OfflineData::addOfflineData(QStringLiteral("outlet"), outlet);
            co_await ProductsModel::goToOfflineProduct(outlet);
            co_await GroupsModel::goToOfflineGroup(outlet);
            answer = true;
        } catch (...) {
            qCWarning(lcTarvik).noquote() << "error" << describeError(std::current_exception());
        }
        co_return answer;
    }

    const QString opentime = co_await OfflineData::getOfflineData(QStringLiteral("opentime"));
    const QString closetime = co_await OfflineData::getOfflineData(QStringLiteral("closetime"));
    if (opentime.isEmpty() || closetime.isEmpty()) {
        MyToast::show(QStringLiteral("Please check internet connection"));
        co_return answer;
    }
    answer = isOpen(opentime, closetime, Clock::now());
    if (!answer)
        MyToast::show(QStringLiteral("POS session is closed"));
    co_return answer;
}

bool OfflineModel::isOpen(const QString &opentime, const QString &closetime, const QDateTime &now)
{
    const QTime opens = timeOfDay(opentime);
    const QTime closes = timeOfDay(closetime);
    // Now cut to whole seconds; opening and closing today, in the same zone.
    QDateTime current = now;
    // Without this cut, 22:00:00.500 would count as after a closing time of 22:00:00.
    current.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    QDateTime opening = current;
    opening.setTime(opens);
    QDateTime closing = current;
    closing.setTime(closes);
    // Closing after midnight.
    if (opening > closing)
        closing = closing.addSecs(24 * 3600);
    // The hour after midnight counts as 24:00:00 to 24:59:59 of today.
    if (current.time().hour() == 0)
        current = current.addSecs(24 * 3600);
    // Both ends count as open. With 10:00:00 to 00:30:00, closing moves to 00:30 tomorrow; a 'now'
    // of 00:15 moves on a day as well and falls inside.
    return !(current > closing || current < opening);
}

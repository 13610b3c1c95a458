#include "offlinemodel.h"
#include "model/catalogue/productsmodel.h"
#include "settingsanswer.h"
#include "model/workprogress.h"
#include "utils/notices.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"
#include "utils/clock.h"
#include "utils/errors.h"
#include "utils/log.h"

#include <QRegularExpression>
#include <QTime>
#include <QCoreApplication>

namespace {

// A stored time of day written as hours, minutes and seconds ("09:00:00").
QTime timeOfDay(const QString &text)
{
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

} // namespace

QCoro::Task<> OfflineModel::getSettings(QString outlet)
{
    const QString token = co_await OfflineData::getOfflineData(PrefKey::token);
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    HttpClient client;
    const HttpResponse response =
        co_await client.get(Url::route(url, QStringLiteral("settings"), outlet), HttpClient::authorization(token));
    if (response.status != 200)
        co_return;
    const SettingsAnswer::Values values = SettingsAnswer::decode(response.body);
    for (const QPair<QString, QVariant> &entry : values)
        co_await OfflineData::addOfflineData(entry.first, entry.second);
}

QCoro::Task<bool> OfflineModel::appOffline(QString outlet)
{
    const WorkProgress::Run progress(WorkProgress::catalogueRefresh());
    bool answer = false;
    const bool connected = co_await Networking::checkConnectivity();
    if (connected) {
        co_await getSettings(outlet);
        try {
            co_await OfflineData::addOfflineData(PrefKey::outlet, outlet);
            co_await ProductsModel::goToOfflineCatalogue(outlet);
            answer = true;
        } catch (...) {
            qCWarning(lcTarvik).noquote() << "error" << describeError(std::current_exception());
        }
        co_return answer;
    }

    const QString opentime = co_await OfflineData::getOfflineData(PrefKey::openTime);
    const QString closetime = co_await OfflineData::getOfflineData(PrefKey::closeTime);
    if (opentime.isEmpty() || closetime.isEmpty()) {
        Notices::post(QCoreApplication::translate("OfflineModel", "Please check internet connection"));
        co_return answer;
    }
    answer = isOpen(opentime, closetime, Clock::now());
    if (!answer)
        Notices::post(QCoreApplication::translate("OfflineModel", "POS session is closed"));
    co_return answer;
}

bool OfflineModel::isOpen(const QString &opentime, const QString &closetime, const QDateTime &now)
{
    const QTime opens = timeOfDay(opentime);
    const QTime closes = timeOfDay(closetime);
    // Now cut to whole seconds; opening and closing today, in the same zone.
    QDateTime current = now;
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
    return !(current > closing || current < opening);
}

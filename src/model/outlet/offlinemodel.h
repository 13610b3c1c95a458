// The outlet's settings and the outlet-state check: online it refreshes the
// settings, the stored outlet, products and groups; offline it tests the
// stored opening hours.
#pragma once
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

class OfflineModel
{
public:
    // Downloads the outlet's settings into the preference store ("currency",
    // "outletname", "outletaddress", "logo", "opentime", "closetime",
    // "footer"). A failure, or an answer without its outlet or country
    // object, is thrown to the caller; values stored before it stay.
    static QCoro::Task<> getSettings(QString outlet);

    // Online: the settings (a failure is thrown), then the outlet, products
    // and groups (a failure there is logged and answers false). Offline: true
    // when now is within the stored opening hours; toasts say why not. A
    // stored time that is not hours:minutes:seconds is thrown.
    static QCoro::Task<bool> appOffline(QString outlet);

    // The opening-hours test on its own: opening and closing as stored
    // ("HH:mm:ss"), 'now' the local time. Throws TarvikError for a time that
    // cannot be read.
    [[nodiscard]] static bool isOpen(const QString &opentime, const QString &closetime, const QDateTime &now);
};

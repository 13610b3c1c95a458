// The calls shared by the customer, driver and delivery company operations:
// the stored outlet, token and address are read (in this order), the route
// is addressed with the outlet id and the request carries the token.
#pragma once
#include "model/recordlist.h"
#include "utils/notices.h"
#include "networking/httpclient.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QCoreApplication>

namespace OutletRequest {

struct Access
{
    QString token;
    QUrl address;
};

inline QCoro::Task<Access> access(QString route)
{
    const QString outlet = co_await OfflineData::getOfflineData(PrefKey::outlet);
    const QString token = co_await OfflineData::getOfflineData(PrefKey::token);
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    co_return Access{token, Url::route(url, route, outlet)};
}

// GET of a list route: 200 gives one record per object of the answer (each
// checked by T::fromJson), any other 2xx an empty list; failures are thrown.
template<typename T>
QCoro::Task<QList<T>> list(QString route)
{
    const Access call = co_await access(route);
    const HttpHeaders headers = HttpClient::authorization(call.token);
    HttpClient client;
    const HttpResponse response = co_await client.get(call.address, headers);
    if (response.status != 200)
        co_return QList<T>{};
    co_return RecordList::decode<T>(response.body);
}

// Form POST of a creation route. An empty mobile number is refused before
// anything is read or sent. 201 shows 'added' and answers true, another 2xx
// "Something went wrong" and false; failures are thrown.
inline QCoro::Task<bool> create(QString route, FormFields fields, QString added)
{
    if (fields.value(0).second.isEmpty()) {
        Notices::plain(QCoreApplication::translate("OutletRequest", "Enter Valid Mobile No."));
        co_return false;
    }
    const Access call = co_await access(route);
    const HttpHeaders headers = HttpClient::authorization(call.token);
    HttpClient client;
    const HttpResponse response = co_await client.postForm(call.address, fields, headers);
    if (response.status == 201) {
        Notices::plain(added);
        co_return true;
    }
    Notices::plain(QCoreApplication::translate("OutletRequest", "Something went wrong"));
    co_return false;
}

} // namespace OutletRequest

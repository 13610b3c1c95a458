#include "posmodel.h"
#include "possession.h"
#include "networking/httpclient.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"

namespace {

struct SessionAddress
{
    QString token;
    QUrl address;
};

QCoro::Task<SessionAddress> sessionAddress()
{
    const QString token = co_await OfflineData::getOfflineData(PrefKey::token);
    const QString outlet = co_await OfflineData::getOfflineData(PrefKey::outlet);
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    co_return SessionAddress{token, Url::route(url, QStringLiteral("possession"), outlet)};
}

} // namespace

QCoro::Task<bool> Posmodel::getPosdata()
{
    bool closed = true;
    const SessionAddress session = co_await sessionAddress();
    HttpClient client;
    const HttpResponse response = co_await client.get(session.address, HttpClient::authorizationJson(session.token));
    if (response.status == 200)
        closed = PosSession::isClosed(response.body);
    co_return closed;
}

QCoro::Task<qint64> Posmodel::getPosdataId()
{
    qint64 id = 0;
    const SessionAddress session = co_await sessionAddress();
    HttpClient client;
    const HttpResponse response = co_await client.get(session.address, HttpClient::authorization(session.token));
    if (response.status == 200)
        id = PosSession::id(response.body);
    co_return id;
}

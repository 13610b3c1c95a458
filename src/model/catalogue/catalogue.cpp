#include "catalogue.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"

namespace Catalogue {

QCoro::Task<HttpResponse> download(QString route, QString outlet)
{
    const QString token = co_await OfflineData::getOfflineData(PrefKey::token);
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    HttpClient client;
    co_return co_await client.getLarge(Url::route(url, route, outlet), HttpClient::authorization(token));
}

} // namespace Catalogue

#include "ordertarget.h"
#include "networking/deviceid.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "orderdocument.h"
#include "model/outlet/posmodel.h"

QCoro::Task<OrderTarget> OrderTarget::current()
{
    const qint64 session = co_await Posmodel::getPosdataId();
    const QString token = co_await OfflineData::getOfflineData(PrefKey::token);
    const QString outlet = co_await OfflineData::getOfflineData(PrefKey::outlet);
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    co_return OrderTarget{OrderDocument::address(url, outlet, session), HttpClient::authorizationJson(token),
                          DeviceId::get()};
}

QString OrderTarget::idempotencyKey(const QString &device, const QString &orderKey)
{
    return device + u'/' + orderKey;
}

HttpHeaders OrderTarget::headersFor(const QString &orderKey) const
{
    HttpHeaders withKey = headers;
    withKey.append({QByteArrayLiteral("Idempotency-Key"), idempotencyKey(device, orderKey).toUtf8()});
    return withKey;
}

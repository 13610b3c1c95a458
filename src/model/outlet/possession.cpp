#include "possession.h"
#include "utils/json.h"

namespace PosSession {

bool isClosed(const QByteArray &body)
{
    return JsonUtil::requireBool(JsonUtil::parse(body), "is_closed");
}

qint64 id(const QByteArray &body)
{
    return JsonUtil::requireInt(JsonUtil::parse(body), "id");
}

} // namespace PosSession

#include "queuekey.h"
#include "utils/clock.h"

#include <chrono>
#include <cstdlib>

namespace QueueKey {

QString format(const QDateTime &local, int micros)
{
    QString key = local.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (micros != 0)
        key += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return key;
}

QString next()
{
    static qint64 last = 0; // microseconds since the epoch of the last key
    const qint64 system =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const qint64 clockMs = Clock::now().toMSecsSinceEpoch();
    qint64 micros = std::llabs(clockMs - system / 1000) <= 1 ? system : clockMs * 1000;
    if (micros <= last)
        micros = last + 1;
    last = micros;
    return format(QDateTime::fromMSecsSinceEpoch(micros / 1000), int(micros % 1000));
}

} // namespace QueueKey

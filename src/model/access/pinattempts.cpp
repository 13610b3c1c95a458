#include "pinattempts.h"
#include "networking/offlinedata.h"
#include "networking/preferencestore.h"

#include <algorithm>

namespace {
const QString kFailures = QStringLiteral("pinfailures");
const QString kWaitUntil = QStringLiteral("pinwaituntil");
constexpr qint64 kFirstWaitMs = 30'000;
constexpr qint64 kLongestWaitMs = 3'600'000;
} // namespace

qint64 PinAttempts::waitMsAfter(int failures)
{
    if (failures < kFree)
        return 0;
    const int doublings = std::min(failures - kFree, 20);
    return std::min(kFirstWaitMs << doublings, kLongestWaitMs);
}

QCoro::Task<PinAttempts> PinAttempts::load()
{
    PinAttempts attempts;
    const QString failures = co_await OfflineData::getOfflineData(kFailures);
    const QString waitUntil = co_await OfflineData::getOfflineData(kWaitUntil);
    attempts.m_failures = std::max(0, failures.toInt());
    attempts.m_waitUntilMs = waitUntil.toLongLong();
    co_return attempts;
}

QCoro::Task<> PinAttempts::recordFailure(QDateTime now)
{
    ++m_failures;
    m_waitUntilMs = now.toMSecsSinceEpoch() + waitMsAfter(m_failures);
    const QString failures = QString::number(m_failures);
    const QString waitUntil = QString::number(m_waitUntilMs);
    co_await OfflineData::addOfflineData(kFailures, failures);
    co_await OfflineData::addOfflineData(kWaitUntil, waitUntil);
    // A restart right after a wrong try must find it counted.
    PreferenceStore::instance().flush();
}

QCoro::Task<> PinAttempts::reset()
{
    co_await OfflineData::deleteOfflineData(kFailures);
    co_await OfflineData::deleteOfflineData(kWaitUntil);
}

qint64 PinAttempts::remainingMs(const QDateTime &now) const
{
    const qint64 left = m_waitUntilMs - now.toMSecsSinceEpoch();
    return std::clamp<qint64>(left, 0, waitMsAfter(m_failures));
}

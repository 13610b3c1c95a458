// The queue key of an offline order: the local date and time it was queued,
// "yyyy-MM-dd HH:mm:ss.zzz" followed by three digits of microseconds unless
// the microsecond part is zero ("2024-03-05 14:07:09.123456").
#pragma once
#include <QDateTime>
#include <QString>

namespace QueueKey {

// The key of a moment: 'local' (milliseconds) and the microseconds within
// that millisecond (0..999).
[[nodiscard]] QString format(const QDateTime &local, int micros);

// The key for now, from Clock::now(). The sub-millisecond digits come from
// the system clock when Clock::now() is the system clock (they agree to the
// millisecond); an injected clock has none. Keys issued by this process only
// grow: a key that would not be later than the previous one is moved one
// microsecond past it, so two orders queued within the same microsecond (or
// under a clock that stands still or goes back) still get different keys.
[[nodiscard]] QString next();

} // namespace QueueKey

// The local clock, injectable so that time-dependent behaviour (opening
// hours, queue keys) can be tested at any moment of the day.
#pragma once
#include <QDateTime>
#include <functional>

namespace Clock {

[[nodiscard]] QDateTime now();
// Replaces the clock; an empty function restores the system clock.
void setForTesting(std::function<QDateTime()> clock);

} // namespace Clock

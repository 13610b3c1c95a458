/*
 * Reads the local time through one replaceable function, and falls back to the system clock while
 * that function is empty.
 */
#include "clock.h"

namespace {
std::function<QDateTime()> & override()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

namespace Clock {

QDateTime now()
{
    return override() ? override()() : QDateTime::currentDateTime();
}

void setForTesting(std::function<QDateTime()> clock)
{
    override() = std::move(clock);
}

} // namespace Clock

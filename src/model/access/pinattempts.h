// Wrong passwords at the PIN lock: the first five are free, then each try
// waits (30 s after the fifth wrong one, then 60 s, 120 s …, at most an
// hour). The count and the end of the wait are preferences ("pinfailures",
// "pinwaituntil", ms since the epoch), so a restart does not reset them; the
// right password and a new login do.
#pragma once
#include <QCoro/QCoroTask>
#include <QDateTime>

class PinAttempts
{
public:
    static constexpr int kFree = 5;

    // How long the try after 'failures' wrong passwords waits.
    [[nodiscard]] static qint64 waitMsAfter(int failures);

    [[nodiscard]] static QCoro::Task<PinAttempts> load();
    // Counts a wrong password at 'now' and stores the count and its wait.
    QCoro::Task<> recordFailure(QDateTime now);
    // Clears the count (an unlock, a login).
    static QCoro::Task<> reset();

    // What is left of the wait at 'now'. A clock set back never makes it
    // longer than the wait itself.
    [[nodiscard]] qint64 remainingMs(const QDateTime &now) const;
    [[nodiscard]] int failures() const { return m_failures; }

private:
    int m_failures = 0;
    qint64 m_waitUntilMs = 0;
};

// Keeps ConnectionState live while a screen shows it, without any action of
// the cashier: a round every 20 s while the till is online and the backend
// answers, every 1.5 s while it is offline or the backend does not answer
// (so the end of an outage shows within a few seconds). A round is the
// connectivity probe and, online with a backend address stored, a light
// call to the backend: a GET of its root, bounded to 4 s, whose answer of
// any status below 500 says the backend is there.
//
// Worst case to notice an outage: the 20 s wait, the probe's lookup (the
// connect bound, 10 s by default) and the light call (4 s to connect, 4 s
// idle): under 40 s.
#pragma once
#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

class ConnectionWatch : public QObject
{
    Q_OBJECT

public:
    static ConnectionWatch &instance();

    // While at least one holder exists, rounds run.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

    // One round, awaitable.
    static QCoro::Task<> round();

    // The waits between rounds (tests); 0 puts back the defaults.
    static void setIntervalsForTesting(int steadyMs, int unsettledMs);

private:
    ConnectionWatch();
    void hold();
    void release();
    // Starts the wait for the next round, as long as the current state asks.
    void schedule();
    QCoro::Task<> runRound();

    QTimer m_timer;
    int m_holders = 0;
    bool m_running = false;
};

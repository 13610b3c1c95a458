// Long work that the cashier waits for, as the views show it: whether it
// runs and, for counted work, how much of it is done. The work reports to
// it through a Run held for as long as it lasts, so the indicator goes away
// however the work ends (done, failed, timed out).
//
// Three kinds of work report here: the queue passes (orders sent of the
// orders queued), the catalogue refresh and the completed-orders download.
//
// A count that changes faster than a frame is told at most once a frame
// (a view re-lays its text at every change: ~40 us, as much as sending an
// order), and the last count is told before the end.
#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class WorkProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reported to by the work itself")
    Q_PROPERTY(bool running READ isRunning NOTIFY changed)
    Q_PROPERTY(bool counted READ isCounted CONSTANT)
    Q_PROPERTY(int done READ done NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    // While one runs, the work is shown. A counted work with nothing to
    // count is not shown.
    class Run
    {
    public:
        explicit Run(WorkProgress &progress, int total = 0);
        ~Run();
        Run(const Run &) = delete;
        Run &operator=(const Run &) = delete;

        // How many of the total are done now.
        void setDone(int done);

    private:
        WorkProgress *m_progress;
    };

    // A work shown as running, or counted: its text has %1 for the number
    // done and %2 for the total.
    enum class Kind { Running, Counted };

    WorkProgress(Kind kind, QString text, QObject *parent = nullptr);

    // The queue passes: orders sent of the orders the pass found queued.
    static WorkProgress &orderSending();
    // The refresh of the outlet's settings, catalogue and groups.
    static WorkProgress &catalogueRefresh();
    // The download of the completed orders into their cache.
    static WorkProgress &completedOrdersRefresh();

    [[nodiscard]] bool isRunning() const { return m_runs > 0; }
    [[nodiscard]] bool isCounted() const { return m_kind == Kind::Counted; }
    [[nodiscard]] int done() const { return m_done; }
    [[nodiscard]] int total() const { return m_total; }
    // What the view shows; empty while nothing runs.
    [[nodiscard]] QString text() const;

signals:
    void changed();

private:
    void begin(int total);
    void end();
    void setDone(int done);
    void tellCount();

    Kind m_kind;
    QString m_text;
    int m_runs = 0;
    int m_done = 0;
    int m_total = 0;
    bool m_countWaiting = false; // a count not told yet
    QTimer m_countTold;          // runs for a frame after a count was told
};

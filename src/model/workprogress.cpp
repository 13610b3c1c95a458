/*
 * Counts the overlapping runs of a work and turns its progress into change signals for the views.
 * A Run calls begin() when built and end() when destroyed; in between, setDone() passes counts on
 * and tellCount() decides when the views hear of them. The shared works are function-local
 * statics, built at first use.
 */
#include "workprogress.h"

// A counted work with a total of 0 or less keeps a null pointer, so begin() and end() are both
// skipped and the number of runs stays balanced.
WorkProgress::Run::Run(WorkProgress &progress, int total)
    : m_progress(progress.isCounted() && total <= 0 ? nullptr : &progress)
{
    if (m_progress)
        m_progress->begin(total);
}

WorkProgress::Run::~Run()
{
    if (m_progress)
        m_progress->end();
}

void WorkProgress::Run::setDone(int done)
{
    if (m_progress)
        m_progress->setDone(done);
}

WorkProgress::WorkProgress(Kind kind, QString text, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_text(std::move(text))
{
    m_countTold.setSingleShot(true);
    m_countTold.setInterval(16);
    connect(&m_countTold, &QTimer::timeout, this, &WorkProgress::tellCount);
}

WorkProgress &WorkProgress::orderSending()
{
    static WorkProgress progress(Kind::Counted,
                                 QStringLiteral(QT_TRANSLATE_NOOP("WorkProgress", "Sending orders: %1 of %2 sent")));
    return progress;
}

WorkProgress &WorkProgress::catalogueRefresh()
{
    static WorkProgress progress(Kind::Running, QStringLiteral(QT_TRANSLATE_NOOP("WorkProgress", "Updating products")));
    return progress;
}

WorkProgress &WorkProgress::completedOrdersRefresh()
{
    static WorkProgress progress(Kind::Running,
                                 QStringLiteral(QT_TRANSLATE_NOOP("WorkProgress", "Refreshing completed orders")));
    return progress;
}

QString WorkProgress::text() const
{
    if (!isRunning())
        return {};
    // Translated at each read, because m_text holds the source text.
    const QString text = tr(m_text.toUtf8().constData());
    return isCounted() ? text.arg(m_done).arg(m_total) : text;
}

// Runs of one work may overlap (two refreshes asked for at once): it shows
// until the last has ended, with the figures of the latest.
void WorkProgress::begin(int total)
{
    // A count still waiting from an earlier run is dropped; the signal below tells the new
    // figures.
    m_countTold.stop();
    m_countWaiting = false;
    ++m_runs;
    m_done = 0;
    m_total = total;
    emit changed();
}

void WorkProgress::end()
{
    tellCount();
    if (--m_runs == 0) {
        m_done = 0;
        m_total = 0;
    }
    emit changed();
}

void WorkProgress::setDone(int done)
{
    if (m_done == done)
        return;
    m_done = done;
    m_countWaiting = true;
    // With setDone(1), (2) and (3) inside 16 ms, 1 is told at once, 2 and 3 only set the flag, and
    // the timeout tells 3.
    if (!m_countTold.isActive())
        tellCount();
}

// Tells a count not told yet, and then none for a frame.
void WorkProgress::tellCount()
{
    if (!m_countWaiting)
        return;
    m_countWaiting = false;
    emit changed();
    m_countTold.start();
}

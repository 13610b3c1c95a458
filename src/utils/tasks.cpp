/*
 * Counts the tasks started by detach(): started() adds one, ended() takes one away and, at zero,
 * quits the event loop in which finish() waits.
 */
#include "tasks.h"

#include <QEventLoop>
#include <QTimer>
#include <utility>

namespace {
// Detached tasks start and end on the UI thread.
int g_running = 0;
QEventLoop *g_finishing = nullptr;
} // namespace

void Tasks::detail::started()
{
    ++g_running;
}

void Tasks::detail::ended()
{
    if (--g_running == 0 && g_finishing)
        g_finishing->quit();
}

int Tasks::running()
{
    return g_running;
}

bool Tasks::finish(std::chrono::milliseconds bound)
{
    if (g_running == 0)
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(bound);
    // Calls can nest. While this loop holds the pointer, ended() quits only this one, so the outer
    // loop is told below.
    QEventLoop *outer = std::exchange(g_finishing, &loop);
    loop.exec();
    g_finishing = outer;
    if (g_running == 0 && outer)
        outer->quit();
    return g_running == 0;
}

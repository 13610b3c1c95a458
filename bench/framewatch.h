// Shared by the benchmarks that time what the cashier sees: the frames of a
// Qt Quick window, when each began and when it was presented, and which
// frame first showed a wanted state. The state is read when the frame has
// synchronised its items with the scene graph (afterSynchronizing): what is
// true then is what that frame draws. All times are nanoseconds on one
// clock (Bench::nowNs), so that an input event sent at a known time can be
// set against the frame that answered it.
#pragma once
#include "benchutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTimer>
#include <functional>
#include <vector>

namespace Bench {

inline qint64 nowNs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.nsecsElapsed();
}

inline double msBetween(qint64 fromNs, qint64 toNs)
{
    return double(toNs - fromNs) / 1e6;
}

// Runs the event loop until 'ready' answers true; gives up (and says so)
// after 'boundMs'.
template<typename F>
bool spinFor(F ready, int boundMs = 30000)
{
    const qint64 end = nowNs() + qint64(boundMs) * 1000000;
    while (!ready()) {
        if (nowNs() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 2);
    }
    return true;
}

class FrameWatch
{
public:
    struct Frame
    {
        qint64 begin = 0;     // the frame's work started (polish, sync, render)
        qint64 presented = 0; // the frame was handed to the window system
        [[nodiscard]] double ms() const { return msBetween(begin, presented); }
    };

    explicit FrameWatch(QQuickWindow *window)
        : m_window(window)
    {
        QObject::connect(
            window, &QQuickWindow::beforeFrameBegin, window, [this] { m_begin = nowNs(); }, Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [this] {
                if (m_wanted && !m_drawing && m_wanted())
                    m_drawing = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                const qint64 now = nowNs();
                m_frames.push_back({m_begin ? m_begin : now, now});
                m_begin = 0;
                if (m_drawing && !m_shownAt) {
                    m_shownAt = now;
                    m_shownFrame = m_frames.back();
                }
            },
            Qt::DirectConnection);
    }
    FrameWatch(const FrameWatch &) = delete;
    FrameWatch &operator=(const FrameWatch &) = delete;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }

    // Looks for the first frame from now on whose items show 'shown'.
    void expect(std::function<bool()> shown)
    {
        m_wanted = std::move(shown);
        m_drawing = false;
        m_shownAt = 0;
        m_firstFrame = m_frames.size();
    }
    // Waits until that frame is presented; answers its time, and in
    // 'framesAfter' which frame it was since expect() (1: the first one).
    qint64 waitShown(const char *what, int *framesAfter = nullptr, int boundMs = 30000)
    {
        if (!spinFor([this] { return m_shownAt != 0; }, boundMs))
            qFatal("no frame showed %s within %d ms", what, boundMs);
        if (framesAfter)
            *framesAfter = int(std::find_if(m_frames.begin() + qsizetype(m_firstFrame), m_frames.end(),
                                            [this](const Frame &f) { return f.presented == m_shownAt; })
                               - m_frames.begin() - qsizetype(m_firstFrame))
                + 1;
        m_wanted = nullptr;
        return m_shownAt;
    }
    // No frame was presented for 'ms': whatever the last change asked for
    // is on the screen, and no animation runs.
    void waitQuiet(int ms = 60)
    {
        const bool quiet = spinFor([&] {
            const qint64 last = m_frames.empty() ? 0 : m_frames.back().presented;
            return msBetween(last, nowNs()) >= ms;
        });
        if (!quiet)
            qFatal("the window never came to rest");
    }

    // The frame that showed what was expected last.
    [[nodiscard]] const Frame &shownFrame() const { return m_shownFrame; }
    [[nodiscard]] const std::vector<Frame> &frames() const { return m_frames; }
    // The frames presented since 'first' (an index into frames()), in ms.
    [[nodiscard]] std::vector<double> durationsSince(size_t first) const
    {
        std::vector<double> ms;
        for (size_t i = first; i < m_frames.size(); ++i)
            ms.push_back(m_frames[i].ms());
        return ms;
    }

private:
    QQuickWindow *m_window;
    std::vector<Frame> m_frames;
    std::function<bool()> m_wanted;
    bool m_drawing = false;
    qint64 m_begin = 0;
    qint64 m_shownAt = 0;
    Frame m_shownFrame;
    size_t m_firstFrame = 0;
};

// The longest time the thread was kept from its event loop while it runs:
// the largest gap between two ticks of a 1 ms timer.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = nowNs();
            if (m_last)
                m_longest = std::max(m_longest, msBetween(m_last, now));
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_last = 0;
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    qint64 m_last = 0;
    double m_longest = 0;
};

// "median 4.1 ms, worst 9.8 ms (31 frames)"
inline void printDistribution(const char *label, const std::vector<double> &ms)
{
    if (ms.empty()) {
        std::printf("  %s: no frames\n", label);
        return;
    }
    std::printf("  %s: ", label);
    printMs("median ", median(ms), " ms, ");
    printMs("worst ", *std::max_element(ms.begin(), ms.end()), " ms");
    std::printf(" (%zu frames)\n", ms.size());
}

} // namespace Bench

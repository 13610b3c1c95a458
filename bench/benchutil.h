// Shared by the benchmarks: medians and the one summary line
// "bench NAME: <median> ms, floor <median> ms, ratio <median/floor>".
#pragma once
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace Bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs 'work' once to warm up, then 'runs' times; answers the times in ms.
inline std::vector<double> measure(int runs, const std::function<void()> &work)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

// A time in ms: one decimal, three below a millisecond (so that a figure
// of 0.04 ms does not read as 0.0).
inline void printMs(const char *before, double ms, const char *after = "")
{
    std::printf(ms < 1.0 ? "%s%.3f%s" : "%s%.1f%s", before, ms, after);
}

inline void printDetails(const char *label, const std::vector<double> &times)
{
    std::printf("  %s:", label);
    for (double t : times)
        printMs(" ", t);
    std::printf(" ms\n");
}

inline void summary(const char *name, const std::vector<double> &job, const std::vector<double> &floor)
{
    printDetails("job", job);
    printDetails("floor", floor);
    const double j = median(job);
    const double f = median(floor);
    std::printf("bench %s: ", name);
    printMs("", j, " ms, ");
    printMs("floor ", f, " ms, ");
    std::printf("ratio %.2f\n", j / f);
    std::fflush(stdout);
}

} // namespace Bench

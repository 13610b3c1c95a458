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

inline void printDetails(const char *label, const std::vector<double> &times)
{
    std::printf("  %s:", label);
    for (double t : times)
        std::printf(" %.1f", t);
    std::printf(" ms\n");
}

inline void summary(const char *name, const std::vector<double> &job, const std::vector<double> &floor)
{
    printDetails("job", job);
    printDetails("floor", floor);
    const double j = median(job);
    const double f = median(floor);
    std::printf("bench %s: %.1f ms, floor %.1f ms, ratio %.2f\n", name, j, f, j / f);
    std::fflush(stdout);
}

} // namespace Bench

// Shared by the benchmarks that run at two catalogue sizes. The bigger size
// runs in a child process of its own, so its memory figures are not
// coloured by the first run: the parent runs at the usual size, then starts
// itself again with "--products N --baseline <ms per product>", and the
// child prints its per-product cost beside the parent's.
#pragma once
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cstdio>

namespace Scale {

struct Options
{
    int products = 0;
    double baselinePerProduct = 0; // ms per product of the parent's run; 0 in the parent
};

inline Options options(int defaultProducts)
{
    Options result{defaultProducts, 0};
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--products")
            result.products = args[i + 1].toInt();
        else if (args[i] == u"--baseline")
            result.baselinePerProduct = args[i + 1].toDouble();
    }
    return result;
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in MiB.
inline double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// In the child: the per-product cost against the parent's.
inline void printPerProduct(const char *name, const Options &run, double medianMs)
{
    const double perProduct = medianMs / run.products;
    std::printf("  %s per product at %d: %.2f us", name, run.products, perProduct * 1000);
    if (run.baselinePerProduct > 0)
        std::printf(" (%.2fx the cost per product of the smaller run)", perProduct / run.baselinePerProduct);
    std::printf("\n");
}

// In the parent: runs the benchmark again at 'products', passing its own
// per-product cost. Answers the child's exit code.
inline int runBigger(int products, double baselineMs, int baselineProducts)
{
    std::fflush(stdout);
    const QStringList args{QStringLiteral("--products"), QString::number(products), QStringLiteral("--baseline"),
                           QString::number(baselineMs / baselineProducts, 'g', 10)};
    return QProcess::execute(QCoreApplication::applicationFilePath(), args);
}

} // namespace Scale

// Shared by the selling-screen benchmarks: a temporary installation, a
// catalogue written through the client's database layer, and running a
// task to its end on the event loop.
#pragma once
#include "database/databasehelper.h"
#include "database/dbthread.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace PosBench {

inline QCoro::Task<> markDone(QCoro::Task<> task, bool *done, QEventLoop *loop)
{
    try {
        co_await task;
    } catch (...) {
        qFatal("benchmark task failed");
    }
    *done = true;
    loop->quit();
}

// Runs 'task' to its end.
inline void run(QCoro::Task<> &&task)
{
    QEventLoop loop;
    bool done = false;
    auto runner = markDone(std::move(task), &done, &loop);
    while (!done)
        loop.exec();
}

// Spins the event loop until 'ready' answers true.
template<typename F>
void spinUntil(F ready)
{
    while (!ready())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// The installation of a run: the settings given to it (tarvik.ini files
// named by TARVIK_BENCH_INSTALLATION, separated by ':', a later one winning
// per key, as `scripts/bench --installation FILE --set KEY=VALUE` passes
// them), then the run's own keys: its data directory, plain HTTP and no
// network (no probe answers).
inline Installation installationFor(const QTemporaryDir &dir)
{
    const QString given = qEnvironmentVariable("TARVIK_BENCH_INSTALLATION");
    Installation installation =
        given.isEmpty() ? Installation() : Installation::fromFiles(given.split(u':', Qt::SkipEmptyParts));
    installation.api = QStringLiteral("http://");
    installation.dataDir = dir.path();
    installation.probeHost = QStringLiteral("offline.invalid");
    return installation;
}

// Makes 'installation' the current one, with a fresh database and store.
inline void use(const Installation &installation)
{
    Installation::setCurrent(installation);
    DatabaseHelper::instance().closeForTesting();
    OfflineData::resetForTesting();
}

// The fixed cost of a thread hop: a job that does nothing posted to the
// database thread and its answer back on this one (median of 51, in ms).
inline double databaseHopMs()
{
    const auto hop = []() -> QCoro::Task<> {
        const auto nothing = [](SqlConnection &) {};
        co_await DbCall<void>(nothing);
    };
    std::vector<double> times;
    for (int i = 0; i < 52; ++i) {
        QElapsedTimer timer;
        timer.start();
        run(hop());
        if (i > 0)
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A data directory of its own for the run.
inline void useDataDir(const QTemporaryDir &dir)
{
    use(installationFor(dir));
}

// 'products' products over 'groups' groups, written in one transaction.
// The rows are made on the database thread a thousand at a time, so that
// the seeding leaves no catalogue-sized heap behind to colour the resident
// memory measured afterwards.
inline void seedCatalogue(int products, int groups)
{
    const auto productRow = [groups](int i) {
        return Row{{QStringLiteral("product_id"), i + 1},
                   {QStringLiteral("product_code"), QStringLiteral("P%1").arg(i + 1)},
                   {QStringLiteral("product_name"), QStringLiteral("Product number %1").arg(i + 1)},
                   {QStringLiteral("product_price"), QString::number(1 + (i % 500) * 0.25)},
                   {QStringLiteral("product_image"), QStringLiteral("/media/products/%1.jpg").arg(i + 1)},
                   {QStringLiteral("product_category"),
                    i % 25 == 0 ? QStringLiteral("combo") : QString::number(1 + i % groups)},
                   {QStringLiteral("product_vat"), QStringLiteral("5")},
                   {QStringLiteral("product_isactive"), 0}};
    };
    QList<Row> groupRows;
    for (int g = 1; g <= groups; ++g)
        groupRows.append(Row{{QStringLiteral("group_groupid"), g},
                             {QStringLiteral("group_name"), QStringLiteral("Group %1").arg(g)}});
    const auto store = [products, productRow, groupRows](SqlConnection &c) {
        c.transaction([&] {
            DatabaseHelper::replaceIn(c,
                                      {{QStringLiteral("tbl_product"), {}}, {QStringLiteral("tbl_group"), groupRows}});
            for (int first = 0; first < products; first += 1000) {
                QList<Row> chunk;
                for (int i = first; i < std::min(products, first + 1000); ++i)
                    chunk.append(productRow(i));
                c.insertMany(QStringLiteral("tbl_product"), chunk);
            }
        });
    };
    const auto seed = [store]() -> QCoro::Task<> { co_await DbCall<void>(store); };
    run(seed());
}

} // namespace PosBench

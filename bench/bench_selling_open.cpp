// Opening the selling screen with 20,000 products: from creating the screen
// until its grid model holds the first window of the catalogue (and, in a
// second figure, until the first frame of the view shows the grid), beside
// the bare sqlite3 reads of the same rows (the count and the first window)
// on a connection kept open, as the screen's is. Also the whole opening with
// the till's own loads, a full read of every row (what the screen did
// before), and the group filter. Then the same at 200,000 products in a
// child process, with the resident memory once the screen is open and the
// cost per product beside the first run's.
#include "benchutil.h"
#include "scale.h"
#include "possupport.h"

#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "database/dbthread.h"
#include "model/catalogue/productsmodel.h"
#include "view/pos/pospage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <sqlite3.h>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

int productCount = 20000; // set from the command line (Scale::options)

// Reads every column of the rows a statement answers; answers the rows.
int readAll(sqlite3 *db, const char *sql, size_t *bytes)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        qFatal("cannot prepare %s", sql);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const unsigned char *text = sqlite3_column_text(statement, c);
            *bytes += text ? size_t(sqlite3_column_bytes(statement, c)) : 0;
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

sqlite3 *openReadOnly(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    return db;
}

// The floor: the count and the first window of rows, every column.
void bareWindow(sqlite3 *db)
{
    size_t bytes = 0;
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM tbl_product", -1, &count, nullptr);
    sqlite3_step(count);
    const int total = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    const int rows = readAll(db,
                             "SELECT product_id, product_name, product_code, product_price, product_category, "
                             "product_image, product_vat FROM tbl_product ORDER BY product_pk LIMIT 100",
                             &bytes);
    if (total != productCount || rows != 100 || bytes == 0)
        qFatal("floor read %d of %d rows", rows, total);
}

// Every column of every row, as the screen read them before.
void bareAll(sqlite3 *db)
{
    size_t bytes = 0;
    if (readAll(db, "SELECT * FROM tbl_product ORDER BY product_pk", &bytes) != productCount)
        qFatal("full read short");
}

const char *kHost = R"(
import QtQuick
import QtQuick.Window
Window {
    required property var screen
    width: 1280
    height: 800
    visible: true
    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource(screen.view, { "screen": screen })
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const Scale::Options scale = Scale::options(20000);
    productCount = scale.products;
    QTemporaryDir dir;
    PosBench::useDataDir(dir);
    PosBench::seedCatalogue(productCount, 40);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("demodb"));
    MyApp root(/*deferStart=*/true);
    const double residentBefore = Scale::statusMiB("VmRSS");

    // Screen opened until the grid model holds the first window; the rest
    // of the opening (the till's own loads) then runs out untimed, unless
    // 'whole' asks to time it too.
    auto openUntil = [&](bool whole) {
        // Work the last screen left on the database thread ends first.
        const auto drain = []() -> QCoro::Task<> {
            const auto nothing = [](SqlConnection &) {};
            co_await DbCall<void>(nothing);
        };
        PosBench::run(drain());
        QElapsedTimer timer;
        timer.start();
        auto *page = new POSPage(root);
        // Taken as the model is filled, not when the event loop next looks.
        double readyMs = 0;
        QObject::connect(page, &POSPage::productsStatusChanged, page, [&] {
            if (page->productsStatus() == POSPage::ListStatus::Ready)
                readyMs = double(timer.nsecsElapsed()) / 1e6;
        });
        auto opening = page->opening();
        PosBench::spinUntil([&] { return page->productsStatus() == POSPage::ListStatus::Ready; });
        if (page->products()->rowCount() != productCount || !page->products()->productAt(99))
            qFatal("grid holds %d products", page->products()->rowCount());
        if (!whole) {
            PosBench::run(std::move(opening));
            delete page;
            return readyMs;
        }
        PosBench::run(std::move(opening));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        delete page;
        return ms;
    };
    // The same, until the first frame of the view with the grid.
    QQmlEngine engine;
    QmlSetup::configure(engine);
    QQmlComponent host(&engine);
    host.setData(kHost, QUrl());
    auto openAndShow = [&] {
        auto *page = new POSPage(root);
        QObject *object = host.createWithInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(page)}});
        auto *window = qobject_cast<QQuickWindow *>(object);
        if (!window)
            qFatal("view: %s", qPrintable(host.errorString()));
        bool shown = false;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            if (page->productsStatus() == POSPage::ListStatus::Ready)
                shown = true;
            else
                window->requestUpdate();
        });
        auto opening = page->opening();
        PosBench::spinUntil([&] { return shown; });
        PosBench::run(std::move(opening));
        delete window;
        delete page;
    };

    const int runs = productCount > 50000 ? 5 : 9;
    std::vector<double> job, floor, shown, whole, fullRead;
    sqlite3 *db = openReadOnly(file);
    openUntil(true);
    bareWindow(db);
    bareAll(db);
    openAndShow();
    for (int i = 0; i < runs; ++i) {
        job.push_back(openUntil(false));
        floor.push_back(Bench::measure(1, [&] { bareWindow(db); }).back());
        shown.push_back(Bench::measure(1, openAndShow).back());
        whole.push_back(openUntil(true));
        fullRead.push_back(Bench::measure(1, [&] { bareAll(db); }).back());
    }
    sqlite3_close(db);

    // The group filter over the whole catalogue: chosen until shown.
    auto *page = new POSPage(root);
    PosBench::run(page->opening());
    qint64 group = 0;
    const std::vector<double> filter = Bench::measure(21, [&] {
        page->setCategory(std::optional<qint64>(1 + group++ % 40));
        PosBench::run(page->products()->settled());
    });
    const std::vector<double> all = Bench::measure(21, [&] {
        page->setCategory(std::optional<qint64>());
        page->setCategory(std::optional<qint64>(3));
        PosBench::run(page->products()->settled());
    });
    const double resident = Scale::statusMiB("VmRSS");
    const double peak = Scale::statusMiB("VmHWM");
    // Where the opening's time goes: making the screen (its models, panel,
    // scanner, connection watch), and the model's read of the count and the
    // first window through the database thread.
    const double makeMs = Bench::median(Bench::measure(9, [&] { delete new POSPage(root); }));
    const double readMs = Bench::median(Bench::measure(9, [&] { PosBench::run(page->products()->reload()); }));
    const double hopMs = PosBench::databaseHopMs();
    std::printf("  steps: make and drop the screen %.2f ms, read the count and first window %.2f ms, of which the hop "
                "to the database thread and back %.3f ms\n",
                makeMs, readMs, hopMs);
    std::printf("  the opening without that hop: %.3f ms against the floor's %.3f ms (%.2fx)\n",
                Bench::median(job) - hopMs, Bench::median(floor), (Bench::median(job) - hopMs) / Bench::median(floor));
    delete page;

    std::printf("  resident memory with the selling screen open: %.0f MiB (before it opened %.0f MiB, peak %.0f MiB)\n",
                resident, residentBefore, peak);
    std::printf("  whole opening with the till's loads: median %.1f ms; every row read bare: median %.1f ms\n",
                Bench::median(whole), Bench::median(fullRead));
    std::printf("  %d products; median to first frame with the grid: %.1f ms\n", productCount, Bench::median(shown));
    Bench::printDetails("first frame", shown);
    std::printf("  group filter over %d products: median %.3f ms (all products and back: %.3f ms)\n", productCount,
                Bench::median(filter), Bench::median(all));
    if (scale.baselinePerProduct > 0) {
        Scale::printPerProduct("selling_open", scale, Bench::median(job));
        Bench::summary(qPrintable(QStringLiteral("selling_open_%1").arg(productCount)), job, floor);
        return 0;
    }
    Bench::summary("selling_open", job, floor);
    return Scale::runBigger(200000, Bench::median(job), productCount);
}

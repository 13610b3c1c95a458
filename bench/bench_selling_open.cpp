// Opening the selling screen with 20,000 products: from creating the screen
// until its grid model holds the catalogue (and, in a second figure, until
// the first frame of the view shows the grid), beside the bare sqlite3 query
// of the same rows. Also the group filter over the 20,000 products. Then the
// same at 200,000 products in a child process, with the resident memory
// once the screen is open and the cost per product beside the first run's.
#include "benchutil.h"
#include "scale.h"
#include "possupport.h"

#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "model/productsmodel.h"
#include "view/pos/pospage.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <sqlite3.h>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

int productCount = 20000; // set from the command line (Scale::options)

// The floor: every column of every row read by one prepared statement.
void bareQuery(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM tbl_product ORDER BY product_pk", -1, &statement, nullptr);
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const unsigned char *text = sqlite3_column_text(statement, c);
            bytes += text ? size_t(sqlite3_column_bytes(statement, c)) : 0;
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rows != productCount || bytes == 0)
        qFatal("floor read %d rows", rows);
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

    // Screen opened until the grid model is filled.
    auto open = [&] {
        auto *page = new POSPage(root);
        PosBench::run(page->opening());
        if (page->products()->rowCount() != productCount)
            qFatal("grid holds %d products", page->products()->rowCount());
        delete page;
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

    const int runs = productCount > 50000 ? 3 : 9;
    std::vector<double> job, floor, shown;
    open();
    bareQuery(file);
    openAndShow();
    for (int i = 0; i < runs; ++i) {
        job.push_back(Bench::measure(1, open).back());
        floor.push_back(Bench::measure(1, [&] { bareQuery(file); }).back());
        shown.push_back(Bench::measure(1, openAndShow).back());
    }

    // The group filter over the whole catalogue.
    auto *page = new POSPage(root);
    PosBench::run(page->opening());
    qint64 group = 0;
    const std::vector<double> filter = Bench::measure(21, [&] {
        page->setCategory(std::optional<qint64>(1 + group++ % 40));
    });
    const std::vector<double> all = Bench::measure(21, [&] {
        page->setCategory(std::optional<qint64>());
        page->setCategory(std::optional<qint64>(3));
    });
    const double resident = Scale::statusMiB("VmRSS");
    // Where the opening's time goes: reading the rows into records, and
    // freeing them again when the screen closes.
    QList<Products> rows;
    const auto read = [&rows]() -> QCoro::Task<> { rows = co_await ProductsModel::getProducts(); };
    const double readMs = Bench::measure(1, [&] { PosBench::run(read()); }).back();
    const double freeMs = Bench::measure(1, [&] {
        PosBench::run(read());
        rows.clear();
    }).back();
    std::printf("  steps: read the rows %.1f ms, read and free them %.1f ms\n", readMs, freeMs);
    delete page;

    std::printf("  resident memory with the selling screen open: %.0f MiB\n", resident);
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

// Opening the selling screen as the cashier sees it: from making the screen
// until the first frame that shows the first tiles whole (every tile in the
// grid's view with its name, its price and its picture; the pictures are
// already cached), with 20,000 products. The floor is a bare QML grid of the
// same tiles over a model held in memory, loaded into the same window the
// same way, until the same frame. The screen is loaded as the stack loads
// it: the view first, the screen started in the next turn of the event
// loop; the stack's own transition is left out (the floor has none).
// Then the same at 200,000 products in a child process, with the resident
// memory and the cost per product beside the first run's.
#include "benchutil.h"
#include "framewatch.h"
#include "scale.h"
#include "tillsupport.h"

#include "app/language.h"
#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "view/pos/pospage.h"

#include <QAbstractListModel>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

// The floor's catalogue: the same names, prices and picture addresses as
// the stored one, in the same order, held in memory.
class FloorProducts : public QAbstractListModel
{
public:
    FloorProducts(int products, const QString &host)
    {
        m_rows.reserve(size_t(products));
        for (int i = 0; i < products; ++i)
            m_rows.push_back({QStringLiteral("Product number %1").arg(i + 1),
                              QString::number(1 + (i % 500) * 0.25) + QStringLiteral(" AED"),
                              QStringLiteral("http://%1/media/products/%2.jpg").arg(host).arg(i + 1)});
    }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        const Row &row = m_rows.at(size_t(index.row()));
        return role == Qt::UserRole ? row.name : role == Qt::UserRole + 1 ? row.price : row.image;
    }
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override
    {
        return {{Qt::UserRole, "name"}, {Qt::UserRole + 1, "priceText"}, {Qt::UserRole + 2, "imageUrl"}};
    }

private:
    struct Row
    {
        QString name, price, image;
    };
    std::vector<Row> m_rows;
};

const char *kHost = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1280
    height: 800
    visible: true
    color: "white"
    Loader { id: loader; anchors.fill: parent }
    function show(source, properties) { loader.setSource(source, properties) }
    function clear() { loader.source = "" }
}
)";

constexpr int kTilesInView = 8; // at least two full rows of four

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const Scale::Options scale = Scale::options(20000);
    const int products = scale.products;

    TillBench::PictureServer server;
    QTemporaryDir dir;
    PosBench::use(TillBench::withPictures(PosBench::installationFor(dir), server));
    Language::use(Installation::current().language); // as the client starts
    PosBench::seedCatalogue(products, 40);
    TillBench::storeBackend(server);
    FloorProducts floorProducts(products, server.host());
    MyApp root(/*deferStart=*/true);

    QQmlEngine engine;
    QmlSetup::configure(engine);
    QQmlComponent hostComponent(&engine);
    hostComponent.setData(kHost, QUrl());
    std::unique_ptr<QObject> hostObject(hostComponent.create());
    auto *window = qobject_cast<QQuickWindow *>(hostObject.get());
    if (!window)
        qFatal("host window: %s", qPrintable(hostComponent.errorString()));
    Bench::FrameWatch watch(window);
    watch.waitQuiet();

    const auto show = [&](const QUrl &source, const QVariantMap &properties) {
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, source), Q_ARG(QVariant, properties));
    };
    const auto clear = [&] {
        QMetaObject::invokeMethod(window, "clear");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watch.waitQuiet();
    };
    // The frame that shows the grid's first tiles whole.
    const auto expectTiles = [&] {
        QPointer<QQuickItem> grid;
        watch.expect([&, grid]() mutable {
            if (!grid)
                grid = TillBench::named(window->contentItem(), QStringLiteral("productGrid"));
            return TillBench::tilesDrawn(grid, kTilesInView);
        });
    };

    // The frames since 'first': start and presentation, in ms from 'start'.
    const auto timeline = [&](size_t first, qint64 start) {
        QString text;
        for (size_t f = first; f < watch.frames().size(); ++f)
            text += QStringLiteral(" %1-%2")
                        .arg(Bench::msBetween(start, watch.frames()[f].begin), 0, 'f', 1)
                        .arg(Bench::msBetween(start, watch.frames()[f].presented), 0, 'f', 1);
        return text;
    };
    struct Opening
    {
        double shownMs = 0; // to the first frame with the tiles whole
        double viewMs = 0;  // the view made
        double readyMs = 0; // the grid's model holds the first window
        int frames = 0;     // frames presented until then, that one included
        size_t firstFrame = 0;
        QString timeline;
    };
    const auto openScreen = [&] {
        Opening result;
        result.firstFrame = watch.frames().size();
        expectTiles();
        const qint64 start = Bench::nowNs();
        auto *page = new POSPage(root);
        QObject::connect(page, &POSPage::productsStatusChanged, page, [&] {
            if (page->productsStatus() == POSPage::ListStatus::Ready && result.readyMs == 0)
                result.readyMs = Bench::msBetween(start, Bench::nowNs());
        });
        show(page->view(), {{QStringLiteral("screen"), QVariant::fromValue(page)}});
        result.viewMs = Bench::msBetween(start, Bench::nowNs());
        // As the stack starts a screen: in the next turn of the event loop.
        std::optional<QCoro::Task<>> opening;
        QTimer::singleShot(0, page, [&] { opening.emplace(page->opening()); });
        result.shownMs = Bench::msBetween(start, watch.waitShown("the selling screen's tiles", &result.frames));
        result.timeline = timeline(result.firstFrame, start);
        Bench::spinFor([&] { return opening.has_value(); });
        PosBench::run(std::move(*opening));
        clear();
        delete page;
        return result;
    };
    const auto openFloor = [&] {
        Opening result;
        result.firstFrame = watch.frames().size();
        expectTiles();
        const qint64 start = Bench::nowNs();
        show(QUrl(QStringLiteral("qrc:/floor/FloorGrid.qml")),
             {{QStringLiteral("products"), QVariant::fromValue(static_cast<QObject *>(&floorProducts))}});
        result.viewMs = Bench::msBetween(start, Bench::nowNs());
        result.shownMs = Bench::msBetween(start, watch.waitShown("the floor's tiles", &result.frames));
        result.timeline = timeline(result.firstFrame, start);
        clear();
        return result;
    };

    // The first of each fetches the pictures into the caches.
    openScreen();
    openFloor();
    const int runs = products > 50000 ? 5 : 9;
    std::vector<double> job, floor, view, ready, floorView;
    std::vector<double> jobFrames, floorFrames;
    std::vector<double> jobFrameMs, floorFrameMs;
    const auto frameTimes = [&](size_t first, std::vector<double> &into) {
        const std::vector<double> ms = watch.durationsSince(first);
        into.insert(into.end(), ms.begin(), ms.end());
    };
    for (int i = 0; i < runs; ++i) {
        const Opening screen = openScreen();
        job.push_back(screen.shownMs);
        view.push_back(screen.viewMs);
        ready.push_back(screen.readyMs);
        jobFrames.push_back(screen.frames);
        const Opening bare = openFloor();
        floor.push_back(bare.shownMs);
        floorView.push_back(bare.viewMs);
        floorFrames.push_back(bare.frames);
    }
    // The frames' own times: one more opening of each, its frames alone.
    const size_t first = watch.frames().size();
    const Opening last = openScreen();
    frameTimes(first, jobFrameMs);
    const size_t floorFirst = watch.frames().size();
    const Opening lastFloor = openFloor();
    frameTimes(floorFirst, floorFrameMs);

    std::printf("  %d products, 1280 x 800, %d tiles or more in view\n", products, kTilesInView);
    std::printf("  selling screen: view made %.1f ms, first window in the model %.1f ms, first frame with the "
                "tiles %.1f ms (median; frame %.0f after the start)\n",
                Bench::median(view), Bench::median(ready), Bench::median(job), Bench::median(jobFrames));
    std::printf("  floor: grid made %.1f ms, first frame with the tiles %.1f ms (frame %.0f)\n",
                Bench::median(floorView), Bench::median(floor), Bench::median(floorFrames));
    std::printf("  one opening, ms from the start: view made %.1f, first window %.1f, frames%s\n", last.viewMs,
                last.readyMs, qPrintable(last.timeline));
    std::printf("  the floor's, ms from the start: grid made %.1f, frames%s\n", lastFloor.viewMs,
                qPrintable(lastFloor.timeline));
    Bench::printDistribution("frames while the selling screen opens", jobFrameMs);
    Bench::printDistribution("frames while the floor opens", floorFrameMs);
    std::printf("  resident memory: %.0f MiB (peak %.0f MiB)\n", Scale::statusMiB("VmRSS"), Scale::statusMiB("VmHWM"));
    if (scale.baselinePerProduct > 0) {
        Scale::printPerProduct("open_to_frame", scale, Bench::median(job));
        Bench::summary(qPrintable(QStringLiteral("open_to_frame_%1").arg(products)), job, floor);
        return 0;
    }
    Bench::summary("open_to_frame", job, floor);
    hostObject.reset();
    return Scale::runBigger(200000, Bench::median(job), products);
}

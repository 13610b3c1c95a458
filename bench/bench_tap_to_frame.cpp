// What the cashier waits for, with 200,000 products: from an input event
// into the window until the first frame presented with its answer.
// - A tile tapped (a touch press, held a moment, then released; timed from
//   the release) until the frame that shows the cart badge's new count and
//   the cart panel's new line. The summary line is this one.
// - A scan (the code typed as a scanner types it, then Enter; timed from
//   Enter) until the same frame.
// - A keystroke in the search until the frame that shows the typed text and
//   the grid's first tiles of the narrowed list.
// The floor of each is a bare Qt Quick window in the same run that answers
// the same event by changing a text. The client's window is its own
// (Main.qml over the application root) with the selling screen on the
// stack; the cart panel stays open beside the grid (not modal) so that the
// new line can be seen. The pictures come from a backend on 127.0.0.1 and
// are cached before the runs. Then the cashier taps ten tiles in a row (a
// tap every 120 ms): every frame's time, and the longest time the window's
// thread was kept from its event loop.
//
// Settings of the installation (a customer display, a language) are passed
// with `scripts/bench --set KEY=VALUE tap_to_frame`; see bench/README.md.
#include "benchutil.h"
#include "framewatch.h"
#include "scale.h"
#include "tillsupport.h"

#include "app/language.h"
#include "app/myapp.h"
#include "app/mytoast.h"
#include "app/qmlsetup.h"
#include "view/pos/pospage.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

constexpr int kRuns = 9;
constexpr int kBurst = 10;
constexpr int kBursts = 3;
const QString kSearchKeys = QStringLiteral("12345");

QPointingDevice *touchscreen()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

struct Answer
{
    double ms = 0;      // from the event to the frame that showed its answer
    int frames = 0;     // that frame's place among the frames presented since the event
    double frameMs = 0; // that frame's own time
};

// A finger on the screen at 'at', resting until the press is drawn, then
// lifted; timed from the lift.
Answer tap(Bench::FrameWatch &watch, QPoint at, std::function<bool()> shown)
{
    watch.waitQuiet();
    QTest::touchEvent(watch.window(), touchscreen()).press(0, at, watch.window());
    watch.waitQuiet();
    watch.expect(std::move(shown));
    const qint64 sent = Bench::nowNs();
    QTest::touchEvent(watch.window(), touchscreen()).release(0, at, watch.window());
    Answer answer;
    answer.ms = Bench::msBetween(sent, watch.waitShown("the tap's answer", &answer.frames));
    answer.frameMs = watch.shownFrame().ms();
    return answer;
}

// Keys go to the window that has the keyboard (and is drawn as such).
void takeKeys(Bench::FrameWatch &watch)
{
    if (QGuiApplication::focusWindow() != watch.window()) {
        watch.window()->requestActivate();
        if (!Bench::spinFor([&] { return QGuiApplication::focusWindow() == watch.window(); }))
            qFatal("the window does not take the keyboard");
    }
    watch.waitQuiet();
}

// The keys of 'code' as a scanner types them, then Enter; timed from Enter.
Answer scan(Bench::FrameWatch &watch, const QString &code, std::function<bool()> shown)
{
    takeKeys(watch);
    for (const QChar c : code)
        QTest::keyClick(watch.window(), c.toLatin1());
    watch.expect(std::move(shown));
    const qint64 sent = Bench::nowNs();
    QTest::keyClick(watch.window(), Qt::Key_Return);
    Answer answer;
    answer.ms = Bench::msBetween(sent, watch.waitShown("the scan's answer", &answer.frames));
    answer.frameMs = watch.shownFrame().ms();
    return answer;
}

Answer keystroke(Bench::FrameWatch &watch, char key, std::function<bool()> shown)
{
    takeKeys(watch);
    watch.expect(std::move(shown));
    const qint64 sent = Bench::nowNs();
    QTest::keyClick(watch.window(), key);
    Answer answer;
    answer.ms = Bench::msBetween(sent, watch.waitShown("the keystroke's answer", &answer.frames));
    answer.frameMs = watch.shownFrame().ms();
    return answer;
}

QQuickItem *itemAtIndex(QQuickItem *view, int index)
{
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
    return item;
}

// A delegate of 'view' that lies in its view.
bool inView(QQuickItem *view, QQuickItem *item)
{
    const qreal top = view->property("contentY").toReal();
    return item && item->isVisible() && item->y() < top + view->height() && item->y() + item->height() > top;
}

// The products whose name ("Product number N") or code ("PN") holds
// 'text': their count, and the first one's name.
std::pair<int, QString> searchAnswer(int products, const QString &text)
{
    int count = 0;
    QString first;
    for (int n = 1; n <= products; ++n) {
        if (!QString::number(n).contains(text))
            continue;
        if (count++ == 0)
            first = QStringLiteral("Product number %1").arg(n);
    }
    return {count, first};
}

std::vector<double> timesOf(const std::vector<Answer> &answers)
{
    std::vector<double> ms;
    for (const Answer &answer : answers)
        ms.push_back(answer.ms);
    return ms;
}

double worst(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

void printAnswers(const char *what, const std::vector<Answer> &job, const std::vector<Answer> &floor)
{
    std::vector<double> jobFrames, floorFrames, jobFrameMs, floorFrameMs;
    for (const Answer &answer : job) {
        jobFrames.push_back(answer.frames);
        jobFrameMs.push_back(answer.frameMs);
    }
    for (const Answer &answer : floor) {
        floorFrames.push_back(answer.frames);
        floorFrameMs.push_back(answer.frameMs);
    }
    const double j = Bench::median(timesOf(job));
    const double f = Bench::median(timesOf(floor));
    std::printf("  %s: median %.2f ms (worst %.2f), floor %.2f ms (worst %.2f), ratio %.2f; answered in frame %.0f "
                "(worst %.0f), the floor in frame %.0f\n",
                what, j, worst(timesOf(job)), f, worst(timesOf(floor)), j / f, Bench::median(jobFrames),
                worst(jobFrames), Bench::median(floorFrames));
    std::printf("    the frame that showed it: median %.2f ms (worst %.2f), the floor's %.2f ms (worst %.2f)\n",
                Bench::median(jobFrameMs), worst(jobFrameMs), Bench::median(floorFrameMs), worst(floorFrameMs));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int products = Scale::options(200000).products;

    TillBench::PictureServer server;
    QTemporaryDir dir;
    Installation installation = TillBench::withPictures(PosBench::installationFor(dir), server);
    installation.probeHost = QStringLiteral("localhost"); // online: the backend on 127.0.0.1 answers
    PosBench::use(installation);
    Language::use(installation.language); // as the client starts
    PosBench::seedCatalogue(products, 40);
    TillBench::storeBackend(server);

    // The client's window with the selling screen.
    MyApp root(/*deferStart=*/true);
    QQmlApplicationEngine engine;
    QmlSetup::configure(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        qFatal("the client's window did not load");
    Bench::FrameWatch till(window);
    const auto named = [&](const QString &name) { return TillBench::named(window->contentItem(), name); };
    if (!Bench::spinFor([&] { return named(QStringLiteral("stackView")) != nullptr; }))
        qFatal("the shell did not load");
    auto *page = new POSPage(root);
    root.stack().clearAndShow(page);
    QQuickItem *grid = nullptr;
    const bool shown = Bench::spinFor([&] {
        grid = grid ? grid : named(QStringLiteral("productGrid"));
        return page->productsStatus() == POSPage::ListStatus::Ready && TillBench::tilesDrawn(grid, 8);
    });
    if (!shown)
        qFatal("the selling screen did not show its tiles");
    Cart &cart = root.cart();
    PosBench::run(cart.settled());

    // The cart panel open beside the grid, the grid still taking taps.
    QObject *drawer = window->findChild<QObject *>(QStringLiteral("cartPanel"));
    if (!drawer)
        qFatal("no cart panel");
    drawer->setProperty("modal", false);
    drawer->setProperty("dim", false);
    drawer->setProperty("interactive", false);
    drawer->setProperty("closePolicy", 0); // Popup.NoAutoClose
    page->cartPanel()->setOpen(true);
    till.waitQuiet(200);
    QQuickItem *badge = named(QStringLiteral("cartBadge"));
    QQuickItem *lines = named(QStringLiteral("cartLines"));
    QQuickItem *searchField = named(QStringLiteral("searchField"));
    if (!badge || !lines || !searchField)
        qFatal("the selling screen lacks its badge, cart lines or search");

    // The tiles whose centre the panel leaves free (it is at the right, or
    // at the left in a language written from the right).
    const auto *panelItem = drawer->property("contentItem").value<QQuickItem *>();
    const QRectF panel = panelItem->mapRectToScene(panelItem->boundingRect()).adjusted(-20, -20, 20, 20);
    QList<QPoint> tiles;
    QList<int> tileRows;
    for (int row = 0; row < 16; ++row) {
        QQuickItem *cell = itemAtIndex(grid, row);
        if (!inView(grid, cell))
            continue;
        const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
        if (!panel.contains(centre) && centre.y() < window->height() - 20) {
            tiles.append(centre.toPoint());
            tileRows.append(row);
        }
    }
    if (tiles.size() < 4)
        qFatal("only %d tiles can be tapped", int(tiles.size()));

    // The floor's window.
    QQmlComponent floorComponent(&engine, QUrl(QStringLiteral("qrc:/floor/FloorTap.qml")));
    std::unique_ptr<QObject> floorObject(floorComponent.create());
    auto *floorWindow = qobject_cast<QQuickWindow *>(floorObject.get());
    if (!floorWindow)
        qFatal("floor: %s", qPrintable(floorComponent.errorString()));
    Bench::FrameWatch floor(floorWindow);
    const auto floorItem = [&](const QString &name) { return TillBench::named(floorWindow->contentItem(), name); };
    QQuickItem *answer = floorItem(QStringLiteral("answer"));
    QQuickItem *typed = floorItem(QStringLiteral("typed"));
    floor.waitQuiet();

    // Between runs: an empty cart, no toast on screen.
    const auto emptyCart = [&] {
        PosBench::run(cart.emptyCart());
        MyToast::instance()->queue()->clear();
        till.waitQuiet();
    };
    // The frame with the new line: the badge's count and the line's name.
    const auto newLineShown = [&](int lineCount, const QString &name) {
        return [&, lineCount, name] {
            if (badge->property("text").toString() != QString::number(lineCount))
                return false;
            QQuickItem *line = itemAtIndex(lines, lineCount - 1);
            return inView(lines, line) && line->property("name").toString() == name;
        };
    };
    const auto floorShows = [&](const QString &text) {
        return [answer, text] { return answer->property("text").toString() == text; };
    };
    const auto tileName = [&](int tile) {
        return page->products()->productAt(tileRows.at(tile))->name.value_or(QString());
    };
    int floorTaps = 0;
    int floorScans = 0;
    const auto floorText = [&] { return QStringLiteral("taps %1, scans %2").arg(floorTaps).arg(floorScans); };

    // ---- a tile tapped ----
    std::vector<Answer> tapJob, tapFloor;
    std::vector<double> tapFrames, tapFloorFrames;
    for (int i = -1; i < kRuns; ++i) {
        emptyCart();
        const int tile = (i + 1) % int(tiles.size());
        size_t first = till.frames().size();
        const Answer a = tap(till, tiles.at(tile), newLineShown(1, tileName(tile)));
        const std::vector<double> frames = till.durationsSince(first);
        first = floor.frames().size();
        ++floorTaps;
        const Answer b = tap(floor, tiles.at(tile), floorShows(floorText()));
        const std::vector<double> floorFrames = floor.durationsSince(first);
        if (i < 0)
            continue; // the warm-up
        tapJob.push_back(a);
        tapFloor.push_back(b);
        tapFrames.insert(tapFrames.end(), frames.begin(), frames.end());
        tapFloorFrames.insert(tapFloorFrames.end(), floorFrames.begin(), floorFrames.end());
    }

    // ---- a tile tapped whose product is in the cart: the line counts one more ----
    std::vector<Answer> againJob;
    emptyCart();
    tap(till, tiles.at(0), newLineShown(1, tileName(0)));
    for (int i = -1; i < kRuns; ++i) {
        MyToast::instance()->queue()->clear();
        const QModelIndex line = page->cart()->index(0);
        const int count = page->cart()->data(line, CartListModel::CountRole).toInt();
        const Answer a = tap(till, tiles.at(0), [&, line, count] {
            QQuickItem *delegate = itemAtIndex(lines, 0);
            return page->cart()->data(line, CartListModel::CountRole).toInt() == count + 1 && delegate
                && delegate->property("subtitle") == page->cart()->data(line, CartListModel::SubtitleRole);
        });
        if (i >= 0)
            againJob.push_back(a);
    }

    // ---- a scan ----
    std::vector<Answer> scanJob, scanFloor;
    TillBench::named(floorWindow->contentItem(), QStringLiteral("keys"))->forceActiveFocus();
    for (int i = -1; i < kRuns; ++i) {
        emptyCart();
        const int n = 1001 + (i + 1) * 7919 % (products - 1000);
        const Answer a =
            scan(till, QStringLiteral("P%1").arg(n), newLineShown(1, QStringLiteral("Product number %1").arg(n)));
        ++floorScans;
        const Answer b = scan(floor, QStringLiteral("P%1").arg(n), floorShows(floorText()));
        if (i < 0)
            continue;
        scanJob.push_back(a);
        scanFloor.push_back(b);
    }

    // ---- a search keystroke: two rounds of "1", "12", ... "12345" after a warm-up ----
    std::vector<Answer> searchJob, searchFloor;
    QQuickItem *searchInput = searchField; // the TextField is the text input itself
    for (int round = -1; round < 2; ++round) {
        searchInput->forceActiveFocus();
        typed->setProperty("text", QString());
        typed->forceActiveFocus();
        QString text;
        for (const QChar key : kSearchKeys) {
            text += key;
            const auto [count, firstName] = searchAnswer(products, text);
            const Answer a = keystroke(till, key.toLatin1(), [&, text, count = count, firstName = firstName] {
                if (searchInput->property("displayText").toString() != text || page->products()->rowCount() != count)
                    return false;
                QQuickItem *cell = itemAtIndex(grid, 0);
                return inView(grid, cell) && cell->property("name").toString() == firstName;
            });
            const Answer b = keystroke(floor, key.toLatin1(),
                                       [typed, text] { return typed->property("displayText").toString() == text; });
            if (round >= 0) {
                searchJob.push_back(a);
                searchFloor.push_back(b);
            }
        }
        page->clearSearch();
        PosBench::run(page->products()->settled());
        searchInput->setFocus(false);
        grid->forceActiveFocus();
    }

    // ---- ten tiles in a row, a tap every 120 ms ----
    std::vector<double> burstFrames;
    double longestStall = 0;
    Bench::StallWatch stall;
    for (int b = 0; b < kBursts; ++b) {
        emptyCart();
        const size_t first = till.frames().size();
        stall.start();
        qint64 next = Bench::nowNs();
        const auto until = [&](qint64 at) { Bench::spinFor([&] { return Bench::nowNs() >= at; }); };
        for (int i = 0; i < kBurst; ++i) {
            const QPoint at = tiles.at(i % tiles.size());
            QTest::touchEvent(window, touchscreen()).press(0, at, window);
            until(next += 40 * 1000000LL);
            QTest::touchEvent(window, touchscreen()).release(0, at, window);
            until(next += 80 * 1000000LL);
        }
        PosBench::run(cart.settled());
        till.waitQuiet();
        longestStall = std::max(longestStall, stall.stop());
        int units = 0;
        for (const CartProduct &line : cart.lines())
            units += line.count;
        if (units != kBurst)
            qFatal("ten taps put %d units in the cart", units);
        const std::vector<double> frames = till.durationsSince(first);
        burstFrames.insert(burstFrames.end(), frames.begin(), frames.end());
    }
    emptyCart();

    std::printf("  %d products, 1280 x 800, %lld tiles free beside the open cart panel\n", products,
                static_cast<long long>(tiles.size()));
    printAnswers("a tile tapped, to its new line", tapJob, tapFloor);
    {
        const std::vector<double> ms = timesOf(againJob);
        std::printf("  a tile tapped whose product is in the cart, to its line's new count: median %.2f ms (worst "
                    "%.2f)\n",
                    Bench::median(ms), worst(ms));
    }
    printAnswers("a scan, to its new line", scanJob, scanFloor);
    printAnswers("a search keystroke, to the narrowed grid", searchJob, searchFloor);
    Bench::printDistribution("frame times of the taps", tapFrames);
    Bench::printDistribution("frame times of the floor's taps", tapFloorFrames);
    Bench::printDistribution("frame times, ten tiles in a row", burstFrames);
    const auto longFrames = std::count_if(burstFrames.begin(), burstFrames.end(), [](double ms) { return ms > 16; });
    std::printf("  ten tiles in a row (%d times): %lld frames longer than 16 ms; longest block of the window's "
                "thread %.1f ms\n",
                kBursts, static_cast<long long>(longFrames), longestStall);
    std::printf("  resident memory: %.0f MiB (peak %.0f MiB)\n", Scale::statusMiB("VmRSS"), Scale::statusMiB("VmHWM"));
    Bench::summary("tap_to_frame", timesOf(tapJob), timesOf(tapFloor));
    floorObject.reset();
    QmlSetup::tearDown(engine);
    return 0;
}

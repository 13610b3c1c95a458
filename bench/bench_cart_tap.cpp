// A tap on a product tile with 200 lines in the cart: from the tap until
// the cart panel shows the new figures (the line's count written to
// tbl_cart first), beside one bare sqlite3 update statement of the same row.
// The tap that adds a new line is reported as a detail.
#include "benchutil.h"
#include "possupport.h"

#include "app/myapp.h"
#include "view/pos/pospage.h"
#include "view/pos/productlistmodel.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <sqlite3.h>

namespace {

constexpr int kLines = 200;

class BareUpdate
{
public:
    explicit BareUpdate(const QString &file)
    {
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(file));
        sqlite3_prepare_v2(
            m_db, "UPDATE tbl_cart SET cart_productcount = ? WHERE cart_productid = ? AND cart_productcat IS ?", -1,
            &m_statement, nullptr);
    }
    ~BareUpdate()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }
    void run(int count, qint64 productId, const char *category)
    {
        sqlite3_reset(m_statement);
        sqlite3_bind_int(m_statement, 1, count);
        sqlite3_bind_int64(m_statement, 2, productId);
        sqlite3_bind_text(m_statement, 3, category, -1, SQLITE_STATIC);
        if (sqlite3_step(m_statement) != SQLITE_DONE || sqlite3_changes(m_db) != 1)
            qFatal("bare update failed: %s", sqlite3_errmsg(m_db));
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    PosBench::useDataDir(dir);
    PosBench::seedCatalogue(2000, 20);
    MyApp root(/*deferStart=*/true);
    auto *page = new POSPage(root);
    PosBench::run(page->opening());
    page->showAllProducts();

    // A tile can be tapped once it shows: its row is read first, as the
    // grid reads the rows it shows.
    ProductListModel *products = page->products();
    const auto show = [&](int row) {
        (void)products->data(products->index(row), ProductListModel::NameRole);
        PosBench::spinUntil([&] { return products->productAt(row).has_value(); });
    };
    // 200 lines in the cart: one tap on each of the first 200 tiles.
    for (int row = 0; row < kLines; ++row) {
        show(row);
        page->addProduct(row);
    }
    Cart &cart = root.cart();
    PosBench::run(cart.settled());
    if (page->cartLineCount() != kLines)
        qFatal("cart holds %d lines", page->cartLineCount());

    QSignalSpy panel(page->cartPanel(), &CartPanel::textsChanged);
    int tile = 0;
    // A tap on a tile whose product is in the cart, until the panel redraws.
    auto tapExisting = [&] {
        panel.clear();
        page->addProduct(tile++ % kLines);
        PosBench::spinUntil([&] { return !panel.isEmpty(); });
    };
    BareUpdate bare(QDir(dir.path()).filePath(QStringLiteral("demodb")));
    int count = 1000;
    const CartProduct &probe = cart.lines().at(0);
    const QByteArray category = probe.category.value_or(QString()).toUtf8();
    auto update = [&] { bare.run(++count, probe.productId, category.constData()); };

    const int runs = 51;
    std::vector<double> job, floor;
    tapExisting();
    update();
    for (int i = 0; i < runs; ++i) {
        job.push_back(Bench::measure(1, tapExisting).back());
        floor.push_back(Bench::measure(1, update).back());
    }
    PosBench::run(cart.settled());

    // A tap that adds a new line: the panel shows it before the row is written.
    int next = kLines;
    for (int row = next; row < next + 21; ++row)
        show(row);
    std::vector<double> added = Bench::measure(21, [&] {
        panel.clear();
        page->addProduct(next++);
        PosBench::spinUntil([&] { return !panel.isEmpty(); });
    });
    PosBench::run(cart.settled());
    std::printf("  %d lines in the cart; a tap adding a new line: median %.3f ms\n", kLines, Bench::median(added));
    // The tap's write goes to the database thread and its answer comes
    // back: that hop is a fixed cost the bare statement does not have.
    const double hopMs = PosBench::databaseHopMs();
    std::printf("  the hop to the database thread and back: %.3f ms; the tap without it %.3f ms against the floor's "
                "%.3f ms (%.2fx)\n",
                hopMs, Bench::median(job) - hopMs, Bench::median(floor),
                (Bench::median(job) - hopMs) / Bench::median(floor));
    delete page;
    Bench::summary("cart_tap", job, floor);
    return 0;
}

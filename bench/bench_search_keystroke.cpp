// One keystroke in the product search with 20,000 stored products: the
// grid's model narrowed to the products whose name or item code holds the
// typed text, until it shows the new count and first window. The floor
// asks the same stored rows the same question with bare sqlite3 on a
// connection kept open: the folded names and codes in a table of their
// own, the matching count and the first window of rows. A second figure
// sets the model (which looks for the text in folded names and codes held
// on the database thread, and reads the rows it shows by key) beside the
// plainest loop over folded names and codes held in memory on this thread.
// One run types five keystrokes.
#include "benchutil.h"
#include "possupport.h"

#include "utils/searchtext.h"
#include "view/pos/productlistmodel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <sqlite3.h>

namespace {

constexpr int kProducts = 20000;
const QStringList kKeystrokes{"c", "ca", "caf", "cafe", "caf"};
const QStringList kWords{"Café crème", "Green Tea", "Crème brûlée", "Chicken Shawarma", "Falafel Wrap"};

QString nameOf(int i)
{
    return QStringLiteral("%1 %2").arg(kWords.at(i % kWords.size())).arg(i + 1);
}

QString codeOf(int i)
{
    return QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
}

void storeCatalogue()
{
    QList<Row> rows;
    rows.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i)
        rows.append(Row{{QStringLiteral("product_id"), i + 1},
                        {QStringLiteral("product_code"), codeOf(i)},
                        {QStringLiteral("product_name"), nameOf(i)},
                        {QStringLiteral("product_price"), QStringLiteral("12.50")},
                        {QStringLiteral("product_image"), QStringLiteral("/media/%1.jpg").arg(i + 1)},
                        {QStringLiteral("product_category"), QString::number(i % 20)},
                        {QStringLiteral("product_vat"), QStringLiteral("5")},
                        {QStringLiteral("product_isactive"), 0}});
    PosBench::run(DatabaseHelper::instance().replaceRows({{QStringLiteral("tbl_product"), rows}}));
}

void fold(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray folded =
        SearchText::foldUtf8(text ? QByteArrayView(text, sqlite3_value_bytes(argv[0])) : QByteArrayView());
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// The floor's connection: the stored file, with the folded names and codes
// in a temporary table of its own (made once, untimed).
sqlite3 *openFloor(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    sqlite3_create_function_v2(db, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fold, nullptr, nullptr,
                               nullptr);
    if (sqlite3_exec(db,
                     "CREATE TEMP TABLE folded (pk INTEGER PRIMARY KEY, name TEXT, code TEXT, category TEXT);"
                     "INSERT INTO folded SELECT product_pk, fold(product_name), fold(product_code), product_category "
                     "FROM tbl_product;",
                     nullptr, nullptr, nullptr)
        != SQLITE_OK)
        qFatal("floor table: %s", sqlite3_errmsg(db));
    return db;
}

// The matching count (on the folded table) and the first window, every
// column: answers the count.
int bareSearch(sqlite3 *db, const QByteArray &text)
{
    static const char *const kWhere = " WHERE instr(f.name, ?1) > 0 OR instr(f.code, ?1) > 0";
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("SELECT count(*) FROM folded f") + kWhere).constData(), -1, &count, nullptr);
    sqlite3_bind_text(count, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    sqlite3_step(count);
    const int found = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_stmt *rows = nullptr;
    sqlite3_prepare_v2(db,
                       (QByteArray("SELECT p.product_id, p.product_name, p.product_code, p.product_price, "
                                   "p.product_category, p.product_image, p.product_vat "
                                   "FROM folded f JOIN tbl_product p ON p.product_pk = f.pk")
                        + kWhere + " ORDER BY f.pk LIMIT 100")
                           .constData(),
                       -1, &rows, nullptr);
    sqlite3_bind_text(rows, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    size_t bytes = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(rows); ++c)
            bytes += size_t(sqlite3_column_bytes(rows, c));
    }
    sqlite3_finalize(rows);
    if (found > 0 && bytes == 0)
        qFatal("floor read no rows");
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    PosBench::useDataDir(dir);
    storeCatalogue();

    ProductListModel model;
    PosBench::run(model.reload());
    // The first search folds the stored names and codes once.
    QElapsedTimer timer;
    timer.start();
    model.setSearchText(QStringLiteral("tea"));
    PosBench::run(model.settled());
    const double first = double(timer.nsecsElapsed()) / 1e6;
    std::printf("  first search (folds the %d stored names and codes): %.1f ms\n", kProducts, first);
    int shown = 0;
    const std::vector<double> job = Bench::measure(30, [&] {
        for (const QString &text : kKeystrokes) {
            model.setSearchText(text);
            PosBench::run(model.settled());
            shown += model.rowCount();
        }
    });

    sqlite3 *db = openFloor(QDir(dir.path()).filePath(QStringLiteral("demodb")));
    int found = 0;
    const std::vector<double> floor = Bench::measure(30, [&] {
        for (const QString &text : kKeystrokes)
            found += bareSearch(db, SearchText::fold(text).toUtf8());
    });
    sqlite3_close(db);

    // The loop over folded text held in memory.
    QStringList names;
    QStringList codes;
    for (int i = 0; i < kProducts; ++i) {
        names.append(SearchText::fold(nameOf(i)));
        codes.append(SearchText::fold(codeOf(i)));
    }
    QList<int> rows;
    int looped = 0;
    const std::vector<double> inMemory = Bench::measure(30, [&] {
        for (const QString &text : kKeystrokes) {
            rows.clear();
            for (int i = 0; i < names.size(); ++i) {
                if (names.at(i).contains(text) || codes.at(i).contains(text))
                    rows.append(i);
            }
            looped += int(rows.size());
        }
    });
    if (shown != found || shown != looped)
        qFatal("the model shows %d rows, sqlite3 found %d, the loop %d", shown, found, looped);
    std::printf("  %d products, %lld keystrokes a run, %d rows found\n", kProducts, qlonglong(kKeystrokes.size()),
                int(rows.size()));
    std::printf("  the loop over folded text in memory: median %.3f ms (the model %.2fx that)\n",
                Bench::median(inMemory), Bench::median(job) / Bench::median(inMemory));
    Bench::summary("search_keystroke (5 keystrokes)", job, floor);
    return 0;
}

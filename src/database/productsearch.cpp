#include "productsearch.h"
#include "sqlconnection.h"
#include "utils/searchtext.h"

#include <sqlite3.h>

namespace {

void foldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        return;
    }
    const QByteArray folded = SearchText::foldUtf8(QByteArrayView(text, sqlite3_value_bytes(argv[0])));
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace ProductSearch {

void registerFold(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "tarvik_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, foldFunction, nullptr, nullptr, nullptr);
}

void ensure(SqlConnection &c)
{
    QSqlQuery present = c.exec(QStringLiteral(
        "SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'tbl_productsearch'"));
    const bool built = present.next();
    present.finish();
    if (built) {
        // Product keys only grow: a catalogue stored again leaves the rows of
        // the previous one below its first key.
        c.exec(QStringLiteral("DELETE FROM temp.tbl_productsearch WHERE productsearch_pk < "
                              "(SELECT coalesce(min(product_pk), 9223372036854775807) FROM main.tbl_product)"));
        return;
    }
    c.transaction([&] {
        c.exec(QStringLiteral("CREATE TEMP TABLE tbl_productsearch (productsearch_pk INTEGER PRIMARY KEY, "
                              "productsearch_name TEXT NOT NULL, productsearch_code TEXT NOT NULL)"));
        c.exec(QStringLiteral("INSERT INTO temp.tbl_productsearch (productsearch_pk, productsearch_name, productsearch_code) "
                              "SELECT product_pk, tarvik_fold(product_name), tarvik_fold(product_code) "
                              "FROM main.tbl_product"));
        // Deleted products need no trigger: the search joins tbl_product, so
        // their rows are never found (and are dropped above).
        c.exec(QStringLiteral("CREATE TEMP TRIGGER product_search_insert AFTER INSERT ON main.tbl_product BEGIN "
                              "INSERT OR REPLACE INTO tbl_productsearch (productsearch_pk, productsearch_name, productsearch_code) "
                              "VALUES (new.product_pk, tarvik_fold(new.product_name), tarvik_fold(new.product_code)); "
                              "END"));
        c.exec(QStringLiteral("CREATE TEMP TRIGGER product_search_update AFTER UPDATE ON main.tbl_product BEGIN "
                              "DELETE FROM tbl_productsearch WHERE productsearch_pk = old.product_pk; "
                              "INSERT OR REPLACE INTO tbl_productsearch (productsearch_pk, productsearch_name, productsearch_code) "
                              "VALUES (new.product_pk, tarvik_fold(new.product_name), tarvik_fold(new.product_code)); "
                              "END"));
    });
}

} // namespace ProductSearch

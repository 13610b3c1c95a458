/*
 * Keeps a temporary table with the folded names and codes of the products, so that a search can
 * work on text folded beforehand. registerFold has to run on a connection before ensure, because
 * the fill and the triggers call tarvik_fold. The first ensure builds the table; from then on
 * triggers copy inserts and updates, and later calls of ensure drop rows left behind.
 */
#include "productsearch.h"
#include "sqlconnection.h"
#include "utils/searchtext.h"

#include <sqlite3.h>

namespace {

void foldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    // NULL folds to an empty text, which the NOT NULL columns accept.
    if (!text) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        return;
    }
    // The byte count is asked for after the text, because reading the text may convert the value
    // and change its length.
    const QByteArray folded = SearchText::foldUtf8(QByteArrayView(text, sqlite3_value_bytes(argv[0])));
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone once this function returns.
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

bool exists(SqlConnection &c)
{
    QSqlQuery present =
        c.exec(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'tbl_productsearch'"));
    return present.next();
}

int rowsHeld(SqlConnection &c)
{
    QSqlQuery count = c.exec(QStringLiteral("SELECT count(*) FROM temp.tbl_productsearch"));
    // -1 equals no real count, so it leads to a refill.
    return count.next() ? count.value(0).toInt() : -1;
}

const QString kFill =
    QStringLiteral("INSERT INTO temp.tbl_productsearch (productsearch_pk, productsearch_name, productsearch_code, "
                   "productsearch_category) SELECT product_pk, tarvik_fold(product_name), tarvik_fold(product_code), "
                   "product_category FROM main.tbl_product");

void create(SqlConnection &c)
{
    // exists() looks for the table only, so table, rows and triggers must appear together or not
    // at all.
    c.transaction([&] {
        c.exec(QStringLiteral("CREATE TEMP TABLE tbl_productsearch (productsearch_pk INTEGER PRIMARY KEY, "
                              "productsearch_name TEXT NOT NULL, productsearch_code TEXT NOT NULL, "
                              "productsearch_category TEXT NULL)"));
        c.exec(kFill);
        // Deleted products need no trigger (one would also keep SQLite from
        // emptying tbl_product at once on a refresh): their rows are
        // dropped before the next search, see ensure().
        const QString row = QStringLiteral(
            "INSERT OR REPLACE INTO tbl_productsearch (productsearch_pk, productsearch_name, productsearch_code, "
            "productsearch_category) VALUES (new.product_pk, tarvik_fold(new.product_name), "
            "tarvik_fold(new.product_code), new.product_category); ");
        c.exec(QStringLiteral("CREATE TEMP TRIGGER tbl_productsearch_insert AFTER INSERT ON main.tbl_product BEGIN ")
               + row + QStringLiteral("END"));
        // The old key is deleted first because an update may change product_pk, and REPLACE would
        // leave the row of the former key.
        c.exec(QStringLiteral("CREATE TEMP TRIGGER tbl_productsearch_update AFTER UPDATE ON main.tbl_product BEGIN "
                              "DELETE FROM tbl_productsearch WHERE productsearch_pk = old.product_pk; ")
               + row + QStringLiteral("END"));
    });
}

} // namespace

namespace ProductSearch {

void registerFold(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "tarvik_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldFunction, nullptr, nullptr, nullptr);
}

void ensure(SqlConnection &c, std::optional<int> storedCount)
{
    if (!exists(c)) {
        create(c);
        return;
    }
    // Product keys only grow: a catalogue stored again leaves the rows of
    // the previous one below its first key.
    c.exec(QStringLiteral("DELETE FROM temp.tbl_productsearch WHERE productsearch_pk < "
                          "(SELECT coalesce(min(product_pk), 9223372036854775807) FROM main.tbl_product)"));
    // A product deleted from the middle escapes the key test above: 100 rows held against a count
    // of 99 lead to a full refill. Without a count this check is skipped.
    if (!storedCount || rowsHeld(c) == *storedCount)
        return;
    c.transaction([&] {
        c.exec(QStringLiteral("DELETE FROM temp.tbl_productsearch"));
        c.exec(kFill);
    });
}

} // namespace ProductSearch

// Folded names and item codes of tbl_product, for the product search: a
// table of the connection's own temporary schema ("temp.tbl_productsearch",
// one row per product key with its category), built from tbl_product on
// the first search and kept up to date by temporary triggers as products
// are stored. Nothing of it is written to the database file, whose tables
// stay as they are for any version of the client that opens it. The search
// then is a substring test of the folded text in SQL (instr on folded text),
// with the same result as SearchText::fold applied to both sides.
#pragma once
#include <optional>

struct sqlite3;
class SqlConnection;

namespace ProductSearch {

// Registers the SQL function tarvik_fold(text) on a freshly opened connection.
void registerFold(sqlite3 *db);

// Makes the temporary table (and its triggers) hold the stored products:
// built when the connection has none yet, and the rows of products no
// longer stored dropped. Given 'storedCount', the number of rows of
// tbl_product, it is also built again should it still hold another number
// (rows stored by another connection, which the triggers do not see). Runs
// on the database thread.
void ensure(SqlConnection &c, std::optional<int> storedCount);

} // namespace ProductSearch

// Folded names and item codes of tbl_product, for the product search: a
// table of the connection's own temporary schema ("temp.tbl_productsearch",
// one row per product key), built from tbl_product on the first search and
// kept up to date by temporary triggers as products are stored. Nothing of
// it is written to the database file, whose tables stay as they are for any
// version of the client that opens it. The search then is a substring test
// of the folded text in SQL (instr, case-sensitive on folded text), with the
// same result as SearchText::fold applied to both sides.
#pragma once

struct sqlite3;
class SqlConnection;

namespace ProductSearch {

// Registers the SQL function tarvik_fold(text) on a freshly opened connection.
void registerFold(sqlite3 *db);

// Creates the temporary table and its triggers when the connection has none
// yet, and drops the rows of products no longer stored. Runs on the
// database thread, before a query that joins temp.tbl_productsearch.
void ensure(SqlConnection &c);

} // namespace ProductSearch

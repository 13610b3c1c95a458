/*
 * Holds the table layout of the demo database and the means to build it, remove it and tell
 * whether it has been filled. Creation can be repeated on an existing file, since tables already
 * there are left alone. The creation script and the list of names used for dropping describe the
 * same tables and have to change together. The filled check queries one of these tables, so
 * creation has to come first on a new file.
 */
#include "schema.h"

namespace demo::schema {

namespace {
// Tables that refer to others stand before the ones they refer to, such as order_lines before
// orders. A table added to create() must be added here too, or drop() leaves it behind with its
// old rows.
constexpr const char *kTables[] = {
    "order_keys",       "order_lines",        "orders",   "pos_sessions",   "drivers",
    "customers",        "delivery_companies", "products", "product_groups", "tokens",
    "outlet_employees", "employees",          "outlets",  "companies",      "meta",
};
} // namespace

void create(Database &db)
{
    // IF NOT EXISTS does not compare columns, so a changed definition reaches an old file only
    // after a drop. Prices and totals are TEXT, which keeps the decimals as they were written. An
    // INTEGER PRIMARY KEY left out of an insert is numbered from 1 in an empty table, and the seed
    // data counts on that. The key of order_keys pairs company and key, so two companies may use
    // the same key.
    db.exec(R"SQL(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS companies (
  id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS outlets (
  id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id),
  code TEXT NOT NULL, name TEXT NOT NULL, address TEXT NOT NULL, phone TEXT NOT NULL,
  country_name TEXT NOT NULL, currency_code TEXT NOT NULL, trn TEXT NOT NULL,
  opening_time TEXT NOT NULL, closing_time TEXT NOT NULL, footer TEXT NOT NULL, logo TEXT);
CREATE TABLE IF NOT EXISTS employees (
  id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, full_name TEXT NOT NULL,
  password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS outlet_employees (
  outlet_id INTEGER NOT NULL REFERENCES outlets(id), employee_id INTEGER NOT NULL REFERENCES employees(id),
  PRIMARY KEY (outlet_id, employee_id));
CREATE TABLE IF NOT EXISTS tokens (
  token TEXT PRIMARY KEY, employee_id INTEGER NOT NULL REFERENCES employees(id), created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS product_groups (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS products (
  id INTEGER PRIMARY KEY, item_code TEXT NOT NULL, name TEXT NOT NULL, sales_price TEXT NOT NULL,
  vat_percentage TEXT NOT NULL, group_id INTEGER REFERENCES product_groups(id),
  is_combo INTEGER NOT NULL DEFAULT 0, image TEXT, generated INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS delivery_companies (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, phone TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS customers (
  id INTEGER PRIMARY KEY, outlet_id INTEGER NOT NULL REFERENCES outlets(id), mobile_no TEXT NOT NULL,
  name TEXT NOT NULL, address TEXT NOT NULL, landmark TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS drivers (
  id INTEGER PRIMARY KEY, outlet_id INTEGER NOT NULL REFERENCES outlets(id), mobile_no TEXT NOT NULL,
  name TEXT NOT NULL, delivery_company_id INTEGER NOT NULL REFERENCES delivery_companies(id));
CREATE TABLE IF NOT EXISTS pos_sessions (
  id INTEGER PRIMARY KEY, outlet_id INTEGER NOT NULL REFERENCES outlets(id),
  opened_at TEXT NOT NULL, closed_at TEXT, is_closed INTEGER NOT NULL DEFAULT 0,
  next_ticket INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS orders (
  id INTEGER PRIMARY KEY, outlet_id INTEGER NOT NULL REFERENCES outlets(id),
  pos_session_id INTEGER NOT NULL REFERENCES pos_sessions(id), employee_id INTEGER,
  ticket_no INTEGER NOT NULL, invoice_number TEXT NOT NULL, invoice_date TEXT NOT NULL,
  payment_status TEXT NOT NULL, delivery_status TEXT NOT NULL, paytype TEXT NOT NULL,
  discount TEXT NOT NULL, gross_total TEXT NOT NULL, vat_amount TEXT NOT NULL, net_total TEXT NOT NULL,
  document TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS orders_by_outlet ON orders(outlet_id, id);
CREATE TABLE IF NOT EXISTS order_lines (
  id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id), s_no INTEGER NOT NULL,
  product_id INTEGER NOT NULL, is_combo INTEGER NOT NULL, name TEXT NOT NULL, quantity INTEGER NOT NULL,
  gross_total TEXT NOT NULL, vat_amount TEXT NOT NULL, net_amount TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS order_lines_by_order ON order_lines(order_id, s_no);
CREATE TABLE IF NOT EXISTS order_keys (
  company_id INTEGER NOT NULL REFERENCES companies(id), key TEXT NOT NULL,
  request_sha256 TEXT NOT NULL, order_id INTEGER NOT NULL REFERENCES orders(id),
  status INTEGER NOT NULL, answer TEXT NOT NULL, PRIMARY KEY (company_id, key));
)SQL");
}

void drop(Database &db)
{
    db.exec("PRAGMA foreign_keys=OFF");
    // SQL parameters cannot stand for table names, so the name is joined into the text; it comes
    // only from the constant list above.
    for (const char *table : kTables)
        db.exec(std::string("DROP TABLE IF EXISTS ") + table);
    db.exec("PRAGMA foreign_keys=ON");
}

bool isSeeded(Database &db)
{
    // Seeding commits as one transaction, so a company row means that the rest of the sample data
    // was stored with it.
    return db.scalar("SELECT COUNT(*) FROM companies") > 0;
}

} // namespace demo::schema

// Delivery companies, customers and drivers. Customers and drivers are shared by
// the company's outlets; a new record whose mobile number is already known
// updates that record, so "Update Customer" on the till changes what it shows.
#include "http_support.h"
#include "routes.h"

namespace demo {

namespace {

using http::Json;

// Reads columns by position, so each query passed here must select id, name, mobile_no, address,
// landmark and outlet_id in this order.
Json customerJson(Statement &row)
{
    return {{"id", row.integer(0)},   {"name", row.text(1)},     {"mobile_no", row.text(2)},
            {"address", row.text(3)}, {"landmark", row.text(4)}, {"outlet", row.integer(5)}};
}

// Also depends on column order: id, name, mobile_no, delivery_company_id, outlet_id.
Json driverJson(Statement &row)
{
    return {{"id", row.integer(0)},
            {"name", row.text(1)},
            {"mobile_no", row.text(2)},
            {"delivery_company", row.integer(3)},
            {"outlet", row.integer(4)}};
}

void deliveryCompanies(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    // On failure authorisedOutlet has the response to fill in, so the handler just returns. The
    // outlet itself is not needed for this list.
    if (!http::authorisedOutlet(req, res, context.tokens, context.db))
        return;
    auto rows = context.db.prepare("SELECT id, name, phone FROM delivery_companies ORDER BY id");
    Json answer = Json::array();
    while (rows.step())
        answer.push_back({{"id", rows.integer(0)}, {"name", rows.text(1)}, {"phone", rows.text(2)}});
    http::sendJson(res, 200, answer);
}

// Lists customers in the order they were added. The outlet is checked for access but does not
// narrow the rows; each one names its own outlet instead.
void customers(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    if (!http::authorisedOutlet(req, res, context.tokens, context.db))
        return;
    auto rows =
        context.db.prepare("SELECT id, name, mobile_no, address, landmark, outlet_id FROM customers ORDER BY id");
    Json answer = Json::array();
    while (rows.step())
        answer.push_back(customerJson(rows));
    http::sendJson(res, 200, answer);
}

// Adds a customer, or updates the one who already has this mobile number, and answers the stored
// row. The lock is held from the lookup to the final read, so two requests with the same new
// number cannot both insert.
void addCustomer(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    const auto outlet = http::authorisedOutlet(req, res, context.tokens, context.db);
    if (!outlet)
        return;
    // The number is the key for finding a known customer, so it is the one field that may not be
    // empty.
    const std::string mobile = http::formField(req, "mobile_no").value_or("");
    if (mobile.empty())
        return http::sendJson(res, 400, Json{{"mobile_no", Json::array({"This field may not be blank."})}});
    // A field that is left out counts as empty text, and for a known customer it replaces the
    // stored value. The client therefore has to send the full record each time.
    const std::string name = http::formField(req, "name").value_or("");
    const std::string address = http::formField(req, "address").value_or("");
    const std::string landmark = http::formField(req, "landmark").value_or("");

    // Should several rows share the number, the oldest one is taken, so repeated updates reach the
    // same record.
    auto existing = context.db.prepare("SELECT id FROM customers WHERE mobile_no = ? ORDER BY id LIMIT 1");
    existing.bind(1, mobile);
    std::int64_t id = 0;
    if (existing.step()) {
        id = existing.integer(0);
        // outlet_id is left alone: a customer stays with the outlet that first added them, even
        // when another outlet sends the update.
        context.db.prepare("UPDATE customers SET name = ?, address = ?, landmark = ? WHERE id = ?")
            .bindAll(name, address, landmark, id)
            .run();
    } else {
        context.db
            .prepare("INSERT INTO customers (outlet_id, mobile_no, name, address, landmark) VALUES (?, ?, ?, ?, ?)")
            .bindAll(*outlet, mobile, name, address, landmark)
            .run();
        // Must be read before any other insert on this connection, or it would name a different
        // row.
        id = context.db.lastInsertId();
    }
    // Read back from the table so that the answer shows what was stored, including the original
    // outlet of an updated customer.
    auto row =
        context.db.prepare("SELECT id, name, mobile_no, address, landmark, outlet_id FROM customers WHERE id = ?");
    row.bind(1, id);
    (void)row.step();
    // Status 201 is sent for an update as well, so the client cannot tell the two cases apart by
    // status.
    http::sendJson(res, 201, customerJson(row));
}

void drivers(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    if (!http::authorisedOutlet(req, res, context.tokens, context.db))
        return;
    auto rows =
        context.db.prepare("SELECT id, name, mobile_no, delivery_company_id, outlet_id FROM drivers ORDER BY id");
    Json answer = Json::array();
    while (rows.step())
        answer.push_back(driverJson(rows));
    http::sendJson(res, 200, answer);
}

// Works like addCustomer, with a delivery company that must exist. All checks come before the
// first write, so a refused request changes nothing.
void addDriver(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    const auto outlet = http::authorisedOutlet(req, res, context.tokens, context.db);
    if (!outlet)
        return;
    const std::string mobile = http::formField(req, "mobile_no").value_or("");
    const std::string name = http::formField(req, "name").value_or("");
    const std::string company = http::formField(req, "delivery_company").value_or("");
    // Collects the errors of both fields, so one answer can name a blank number and an unknown
    // company together.
    Json errors = Json::object();
    if (mobile.empty())
        errors["mobile_no"] = Json::array({"This field may not be blank."});
    std::int64_t companyId = 0;
    try {
        // stoll stops at the first character that is not a digit and reports how far it got. "12"
        // gives 12 with 2 of 2 characters used; "12a" also gives 12, but with 2 of 3 used, and is
        // turned into 0.
        std::size_t used = 0;
        companyId = std::stoll(company, &used);
        if (used != company.size())
            companyId = 0;
    } catch (const std::exception &) {
        // Reached for empty text, for text without a leading number and for numbers too large for
        // 64 bits.
        companyId = 0;
    }
    // The lookup decides for each value, so unreadable text, carried as 0, and an unknown id end
    // in the same error message.
    auto known = context.db.prepare("SELECT 1 FROM delivery_companies WHERE id = ?");
    known.bind(1, companyId);
    if (!known.step())
        errors["delivery_company"] = Json::array({"Invalid pk \"" + company + "\" - object does not exist."});
    if (!errors.empty())
        return http::sendJson(res, 400, errors);

    auto existing = context.db.prepare("SELECT id FROM drivers WHERE mobile_no = ? ORDER BY id LIMIT 1");
    existing.bind(1, mobile);
    std::int64_t id = 0;
    if (existing.step()) {
        id = existing.integer(0);
        // Changes the name and the delivery company but keeps the outlet that first added the
        // driver.
        context.db.prepare("UPDATE drivers SET name = ?, delivery_company_id = ? WHERE id = ?")
            .bindAll(name, companyId, id)
            .run();
    } else {
        context.db.prepare("INSERT INTO drivers (outlet_id, mobile_no, name, delivery_company_id) VALUES (?, ?, ?, ?)")
            .bindAll(*outlet, mobile, name, companyId)
            .run();
        id = context.db.lastInsertId();
    }
    auto row =
        context.db.prepare("SELECT id, name, mobile_no, delivery_company_id, outlet_id FROM drivers WHERE id = ?");
    row.bind(1, id);
    (void)row.step();
    http::sendJson(res, 201, driverJson(row));
}

} // namespace

// Reading and adding share a path and differ only in the HTTP method. The final slash is optional
// in each.
void registerCheckoutRoutes(httplib::Server &server, Context &context)
{
    server.Get("/delivery/app/api/list/?", withContext(context, deliveryCompanies));
    server.Get("/customers/app/api/?", withContext(context, customers));
    server.Post("/customers/app/api/?", withContext(context, addCustomer));
    server.Get("/customers/drivers/app/api/?", withContext(context, drivers));
    server.Post("/customers/drivers/app/api/?", withContext(context, addDriver));
}

} // namespace demo

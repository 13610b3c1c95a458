// Outlet settings, the current POS session, products and product groups.
// Every outlet of the sample company sells the same catalogue.
#include "http_support.h"
#include "pos_sessions.h"
#include "routes.h"

namespace demo {

namespace {

using http::Json;

// The column numbers read below follow the order of the SELECT list, so a column added in the
// middle shifts every read after it. The outlet's id comes from the authorisation check and not
// from the request path, which carries none.
void settings(Context &context, const httplib::Request &req, httplib::Response &res)
{
    // Taken before the authorisation check because token lookups need the caller to hold the
    // database lock, and kept while the row is read.
    auto lock = context.db.lock();
    const auto outlet = http::authorisedOutlet(req, res, context.tokens, context.db);
    // Nothing is written to the response here, so a refused request leaves with whatever the check
    // put into it.
    if (!outlet)
        return;
    auto row = context.db.prepare("SELECT id, name, address, phone, code, trn, country_name, currency_code,"
                                  " opening_time, closing_time, footer, logo FROM outlets WHERE id = ?");
    row.bind(1, *outlet);
    if (!row.step())
        return http::sendDetail(res, 404, "Outlet not found.");
    const Json country = {{"id", 1}, {"name", row.text(6)}, {"currency_code", row.text(7)}};
    // The logo is the one selected column that may be NULL, and it then becomes a JSON null. The
    // outlet id is sent twice, at the top and inside "outlet".
    http::sendJson(res, 200,
                   Json{{"id", row.integer(0)},
                        {"outlet",
                         {{"id", row.integer(0)},
                          {"name", row.text(1)},
                          {"address", row.text(2)},
                          {"phone", row.text(3)},
                          {"code", row.text(4)},
                          {"trn", row.text(5)},
                          {"country", country}}},
                        {"logo", row.optionalText(11) ? Json(*row.optionalText(11)) : Json()},
                        {"default_opening_time", row.text(8)},
                        {"default_closing_time", row.text(9)},
                        {"footer_for_invoice", row.text(10)}});
}

void currentSession(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    const auto outlet = http::authorisedOutlet(req, res, context.tokens, context.db);
    if (!outlet)
        return;
    const auto session = sessions::current(context.db, *outlet);
    if (!session) {
        res.status = 204; // the outlet never had a session: nothing to report
        return;
    }
    http::sendJson(res, 200, sessions::toJson(*session));
}

// Builds the whole list as finished text so that products() can keep it and send it again. The
// LEFT JOIN keeps products that have no group.
std::string productList(Database &db)
{
    auto rows = db.prepare("SELECT p.id, p.item_code, p.name, p.sales_price, p.image, p.vat_percentage,"
                           " p.is_combo, g.id, g.name FROM products p LEFT JOIN product_groups g"
                           " ON g.id = p.group_id ORDER BY p.id");
    Json answer = Json::array();
    while (rows.step()) {
        // The category takes one of three shapes: the text "combo", an object with id and name, or
        // null for a product without a group. The combo flag is tested first, so a combo that also
        // has a group is still sent as "combo".
        Json category;
        if (rows.integer(6) != 0)
            category = "combo";
        else if (!rows.isNull(7))
            category = Json{{"id", rows.integer(7)}, {"name", rows.text(8)}};
        const auto image = rows.optionalText(4);
        answer.push_back({{"id", rows.integer(0)},
                          {"item_code", rows.text(1)},
                          {"name", rows.text(2)},
                          {"sales_price", rows.text(3)},
                          {"image", image ? Json(*image) : Json()},
                          {"vat_percentage", rows.text(5)},
                          {"category", std::move(category)},
                          {"is_active", true}});
    }
    return answer.dump();
}

void products(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    const auto outlet = http::authorisedOutlet(req, res, context.tokens, context.db);
    if (!outlet)
        return;
    // The first authorised request fills the stored text and later ones reuse it without reading
    // the product tables. Code that changes products or groups has to empty it, or the old list is
    // still sent. The lock keeps two requests from filling it at once.
    if (!context.productListBody)
        context.productListBody = productList(context.db);
    res.status = 200;
    // Keeps HTTP caches from storing the answer; the stored text above is unaffected by it.
    res.set_header("Cache-Control", "no-store");
    res.set_content(*context.productListBody, "application/json; charset=utf-8");
}

void groups(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    if (!http::authorisedOutlet(req, res, context.tokens, context.db))
        return;
    // Read afresh on each request, unlike the product list, so a changed group shows here at once.
    auto rows = context.db.prepare("SELECT id, name FROM product_groups ORDER BY id");
    Json answer = Json::array();
    while (rows.step())
        answer.push_back({{"id", rows.integer(0)}, {"name", rows.text(1)}});
    http::sendJson(res, 200, answer);
}

} // namespace

// The server matches these paths as regular expressions, so the closing "/?" accepts each address
// with or without a trailing slash.
void registerOutletRoutes(httplib::Server &server, Context &context)
{
    server.Get("/outlet/app/api/settings/?", withContext(context, settings));
    server.Get("/pos/app/api/getcurrent/?", withContext(context, currentSession));
    server.Get("/products/app/api/list/?", withContext(context, products));
    server.Get("/products/app/api/grouplist/?", withContext(context, groups));
}

} // namespace demo

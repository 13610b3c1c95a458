// Demo and manual-test controls under /demo/admin/ (not part of the till's API):
// state overview, open/close a POS session, revoke tokens, size the catalogue, reset.
#include "catalogue.h"
#include "http_support.h"
#include "pos_sessions.h"
#include "routes.h"
#include "seed.h"

#include <chrono>

namespace demo {

namespace {

using http::Json;

// Local time in the text form that the session rows store.
std::string nowText()
{
    return localTimeText(std::chrono::system_clock::now());
}

// Shows the state of the whole demo in one answer. The lock is held throughout, so the session
// list and the counts belong to the same moment.
void status(Context &context, const httplib::Request &, httplib::Response &res)
{
    auto lock = context.db.lock();
    Json outlets = Json::array();
    auto rows = context.db.prepare("SELECT id, name, opening_time, closing_time FROM outlets ORDER BY id");
    while (rows.step()) {
        // Runs its own statement while the outer one is still stepping through the outlets. An
        // outlet that never had a session gets null below.
        const auto session = sessions::current(context.db, rows.integer(0));
        outlets.push_back({{"id", rows.integer(0)},
                           {"name", rows.text(1)},
                           {"opening_time", rows.text(2)},
                           {"closing_time", rows.text(3)},
                           {"pos_session", session ? sessions::toJson(*session) : Json()}});
    }
    http::sendJson(res, 200,
                   Json{{"company_code", "DEMO"},
                        {"url", context.advertisedAddress},
                        {"outlets", outlets},
                        {"products", context.db.scalar("SELECT COUNT(*) FROM products")},
                        {"generated_products", context.db.scalar("SELECT COUNT(*) FROM products WHERE generated = 1")},
                        {"orders", context.db.scalar("SELECT COUNT(*) FROM orders")},
                        {"active_tokens", context.db.scalar("SELECT COUNT(*) FROM tokens")}});
}

// Opens or closes the current POS session of an outlet, depending on the "closed" parameter.
// Repeating a call changes nothing: it answers the session as it already stands.
void session(Context &context, const httplib::Request &req, httplib::Response &res)
{
    const std::string closed = req.get_param_value("closed");
    // Only the two exact words are accepted, so a missing parameter or "1" is refused before the
    // lock is taken.
    if (closed != "true" && closed != "false")
        return http::sendDetail(res, 400, "closed must be true or false");
    auto lock = context.db.lock();
    const auto outlet = http::requireOutlet(req, res, context.db);
    // requireOutlet was given the response, so nothing more is written here.
    if (!outlet)
        return;
    if (closed == "true") {
        const auto session = sessions::close(context.db, *outlet, nowText());
        // Empty only when the outlet never had a session. One that was closed before is answered
        // with 200.
        if (!session)
            return http::sendDetail(res, 404, "The outlet has no POS session.");
        return http::sendJson(res, 200, sessions::toJson(*session));
    }
    http::sendJson(res, 200, sessions::toJson(sessions::open(context.db, *outlet, nowText())));
}

void revokeTokens(Context &context, const httplib::Request &, httplib::Response &res)
{
    auto lock = context.db.lock();
    http::sendJson(res, 200, Json{{"revoked", context.tokens.revokeAll()}});
}

// Sets how many generated products the catalogue holds. The count is a total, not an addition: the
// answer reports it back as the number of generated products.
void products(Context &context, const httplib::Request &req, httplib::Response &res)
{
    const auto count = http::integerParam(req, "count");
    // The upper bound also keeps the value well inside int for the cast below. 0 is allowed.
    if (!count || *count < 0 || *count > 1000000)
        return http::sendDetail(res, 400, "count must be a number from 0 to 1000000");
    auto lock = context.db.lock();
    // Groups the product changes into one commit, so a failure halfway does not leave them
    // committed in part.
    Transaction transaction(context.db);
    catalogue::setGeneratedProducts(context.db, static_cast<int>(*count));
    transaction.commit();
    // The cached product list no longer fits the catalogue. It is dropped under the same lock, so
    // no request holding the lock can see new products with the old list.
    context.productListBody.reset();
    http::sendJson(
        res, 200,
        Json{{"products", context.db.scalar("SELECT COUNT(*) FROM products")}, {"generated_products", *count}});
}

void reset(Context &context, const httplib::Request &, httplib::Response &res)
{
    // Takes the lock itself, which is why this handler does not.
    context.reset();
    http::sendDetail(res, 200, "The sample data was seeded again; every token was dropped.");
}

} // namespace

void registerAdminRoutes(httplib::Server &server, Context &context)
{
    server.Get("/demo/admin/status", withContext(context, status));
    server.Post("/demo/admin/session", withContext(context, session));
    server.Post("/demo/admin/revoke-tokens", withContext(context, revokeTokens));
    server.Post("/demo/admin/products", withContext(context, products));
    server.Post("/demo/admin/reset", withContext(context, reset));
}

} // namespace demo

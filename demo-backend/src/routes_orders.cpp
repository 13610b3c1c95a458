// Order creation for the outlet's open POS session, and the completed orders.
#include "http_support.h"
#include "order_keys.h"
#include "pos_sessions.h"
#include "routes.h"
#include "seed.h"

#include <chrono>

namespace demo {

namespace {

using http::Json;

constexpr const char *kKeyHeader = "Idempotency-Key";

// Order keys belong to the company, so the outlet has to be mapped to it first. Gives 0 when the
// outlet has no row.
std::int64_t companyOf(Database &db, std::int64_t outletId)
{
    auto row = db.prepare("SELECT company_id FROM outlets WHERE id = ?");
    row.bind(1, outletId);
    return row.step() ? row.integer(0) : 0;
}

// The request's order key is checked right after the token and the outlet:
// an order created before is answered as it was, even when its POS session
// has been closed since.
void createOrder(Context &context, const httplib::Request &req, httplib::Response &res)
{
    // Held for the whole request. Otherwise two requests with the same new key could both find it
    // unused and create two orders, or the session could close between its check and the insert.
    auto lock = context.db.lock();
    const auto employee = http::authorise(req, res, context.tokens);
    if (!employee)
        return;
    const auto outlet = http::requireOutlet(req, res, context.db);
    if (!outlet)
        return;
    std::optional<std::string> key;
    if (req.has_header(kKeyHeader)) {
        // A header that is present but empty is refused, while a request without the header goes
        // on and is simply not protected against repeats.
        key = req.get_header_value(kKeyHeader);
        if (key->empty() || key->size() > OrderKeys::kMaxLength)
            return http::sendDetail(res, 400, "Idempotency-Key must be 1 to 255 characters.");
    }
    OrderKeys keys(context.db);
    const std::int64_t company = companyOf(context.db, *outlet);
    if (key) {
        const OrderKeys::Lookup known = keys.find(company, *key, req.body);
        // Sends the stored text and status without touching the order again.
        if (known.match == OrderKeys::Match::Same)
            return http::sendJsonText(res, known.status, known.answer);
        if (known.match == OrderKeys::Match::Other)
            return http::sendDetail(res, 422, "This Idempotency-Key was used for another order.");
    }
    const auto posId = http::integerParam(req, "pos_id");
    if (!posId)
        return http::sendJson(res, 400, Json{{"pos_id", Json::array({"A valid integer POS session id is required."})}});
    // The client names the session it believes is open. If a newer one exists, the ids differ and
    // the order is refused instead of landing in the wrong session.
    const auto session = sessions::current(context.db, *outlet);
    if (!session || session->id != *posId)
        return http::sendDetail(
            res, 400, "POS session " + std::to_string(*posId) + " is not the current session of this outlet.");
    if (session->isClosed)
        return http::sendDetail(res, 400, "The POS session is closed.");

    nlohmann::json document;
    try {
        // Parsed only now because the key check works on the raw body. Malformed JSON therefore
        // takes no key.
        document = nlohmann::json::parse(req.body);
    } catch (const nlohmann::json::parse_error &error) {
        return http::sendDetail(res, 400, std::string("JSON parse error - ") + error.what());
    }
    try {
        // The order and its key are committed together, so there is no stored order whose key was
        // lost. A rejected order leaves this block before the commit.
        Transaction transaction(context.db);
        Json order = context.orders.place(*outlet, session->id, employee, document,
                                          localTimeText(std::chrono::system_clock::now()));
        // Encoded once, so the text kept under the key is the same as the text sent now.
        const std::string answer = order.dump();
        if (key)
            keys.keep(company, *key, req.body, order["id"].get<std::int64_t>(), 201, answer);
        transaction.commit();
        // Sent after the commit, so the client is not told of an order that failed to be stored.
        http::sendJsonText(res, 201, answer);
    } catch (const OrderRejected &error) {
        http::sendDetail(res, 400, error.what());
    }
}

void completedOrders(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    const auto outlet = http::authorisedOutlet(req, res, context.tokens, context.db);
    if (!outlet)
        return;
    http::sendJson(res, 200, context.orders.completed(*outlet));
}

void orderById(Context &context, const httplib::Request &req, httplib::Response &res)
{
    auto lock = context.db.lock();
    if (!http::authorise(req, res, context.tokens))
        return;
    // Cannot overflow or fail to parse: the route lets through 1 to 15 digits, and 999999999999999
    // fits easily in 64 bits.
    Json order = context.orders.find(std::stoll(req.matches[1].str()));
    if (order.is_null())
        return http::sendDetail(res, 404, "Not found.");
    http::sendJson(res, 200, order);
}

} // namespace

void registerOrderRoutes(httplib::Server &server, Context &context)
{
    server.Post("/orders/app/api/create/?", withContext(context, createOrder));
    server.Get("/orders/app/api/completed/?", withContext(context, completedOrders));
    // The digit limit is what orderById relies on when it converts the id. A longer or non-numeric
    // id does not match this route at all.
    server.Get(R"(/orders/app/api/completed/(\d{1,15})/?)", withContext(context, orderById));
}

} // namespace demo

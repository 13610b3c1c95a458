// Route registration: each routes_*.cpp file adds one family of endpoints to
// the server, sharing the Context below.
#pragma once

#include "database.h"
#include "options.h"
#include "order_book.h"
#include "tokens.h"

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>

namespace demo {

struct Context
{
    Database &db;
    TokenStore &tokens;
    OrderBook &orders;
    const Options &options;
    // "host:port" under which clients reach this server (the directory answer).
    std::string advertisedAddress;
    // Drops all data and seeds the sample restaurant again. Takes the lock itself.
    std::function<void()> reset;
    // The product list answer, built once per catalogue change (a big generated
    // catalogue takes a noticeable time to encode). Guarded by the database lock.
    std::optional<std::string> productListBody;
};

using RouteFunction = void (*)(Context &, const httplib::Request &, httplib::Response &);

// A server handler that calls `route` with the shared context.
inline httplib::Server::Handler withContext(Context &context, RouteFunction route)
{
    return [&context, route](const httplib::Request &req, httplib::Response &res) { route(context, req, res); };
}

// Directory service, outlet list, token request, logout.
void registerAccessRoutes(httplib::Server &server, Context &context);
// Outlet settings, POS session, products, product groups.
void registerOutletRoutes(httplib::Server &server, Context &context);
// Delivery companies, customers, drivers.
void registerCheckoutRoutes(httplib::Server &server, Context &context);
// Order creation and completed orders.
void registerOrderRoutes(httplib::Server &server, Context &context);
// Product images and the outlet logo.
void registerMediaRoutes(httplib::Server &server, Context &context);
// /demo/admin/...: demo and manual-test controls, not part of the client's API.
void registerAdminRoutes(httplib::Server &server, Context &context);

} // namespace demo

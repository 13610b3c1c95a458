/*
 * Construction does the preparation: the data file is opened, tables are created, sample data is
 * seeded if the file has none, and then the server's limits, handlers and routes are set. Serving
 * takes two further steps, bind() and then run(), because run() only listens on a socket that is
 * already bound. Preparing and resetting the data both hold the database lock from start to end.
 * Handler errors and bare error statuses leave as short JSON details.
 */
#include "backend.h"

#include "catalogue.h"
#include "http_support.h"
#include "schema.h"
#include "seed.h"

#include <chrono>
#include <filesystem>
#include <iostream>

namespace demo {

namespace {

// The directory must exist before the database is opened, since SQLite creates a missing file but
// not missing directories.
std::filesystem::path databaseFile(const Options &options)
{
    std::filesystem::create_directories(options.dataDir);
    return options.dataDir / "demo-backend.sqlite3";
}

// Set before routing and read by the logger on the same worker thread; one per thread keeps
// requests served at the same time from overwriting each other's start.
thread_local std::chrono::steady_clock::time_point requestStart;

} // namespace

// Member order matters: options_ is declared first, so databaseFile() reads the member already
// moved into, not the emptied parameter.
Backend::Backend(Options options)
    : options_(std::move(options))
    , db_(databaseFile(options_))
    , tokens_(db_)
    , orders_(db_)
    , context_{db_, tokens_, orders_, options_, {}, [this] { resetData(); }, {}}
{
    prepareData();
    configureServer();
}

void Backend::prepareData()
{
    auto lock = db_.lock();
    schema::create(db_);
    if (!schema::isSeeded(db_)) {
        std::cerr << "demo-backend: seeding the sample restaurant into " << options_.dataDir.string() << "\n";
        Seeder(db_, orders_).seedAll(std::chrono::system_clock::now());
    }
    // An unset option leaves generated products from an earlier start in place, while 0 removes
    // them all.
    if (options_.extraProducts) {
        Transaction transaction(db_);
        catalogue::setGeneratedProducts(db_, *options_.extraProducts);
        transaction.commit();
    }
}

void Backend::resetData()
{
    auto lock = db_.lock();
    // Counted before the drop, so that the same number can be generated again after seeding.
    const auto generated = db_.scalar("SELECT COUNT(*) FROM products WHERE generated = 1");
    schema::drop(db_);
    Seeder(db_, orders_).seedAll(std::chrono::system_clock::now());
    Transaction transaction(db_);
    catalogue::setGeneratedProducts(db_, static_cast<int>(generated));
    transaction.commit();
    context_.productListBody.reset();
}

void Backend::configureServer()
{
    // Without these every keep-alive request waits on Nagle (~40 ms) and a
    // connection is dropped after 5 requests.
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(100000);
    server_.set_keep_alive_timeout(30);
    server_.set_payload_max_length(8 * 1024 * 1024);

    server_.set_pre_routing_handler([](const httplib::Request &, httplib::Response &) {
        requestStart = std::chrono::steady_clock::now();
        // Unhandled lets routing go on; Handled would end the request here.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (!options_.quiet) {
        // Method, path and status only: never headers, bodies or query values.
        server_.set_logger([](const httplib::Request &req, const httplib::Response &res) {
            const auto elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart);
            std::cerr << req.method << ' ' << req.path << ' ' << res.status << ' ' << elapsed.count() << " ms\n";
        });
    }
    server_.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
            // A body already written, such as the exception handler's, is kept; only bare statuses
            // get a detail.
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            const char *detail = res.status == 404 ? R"({"detail":"Not found."})"
                : res.status == 400 ? R"({"detail":"Bad request (a POST needs a body, or Content-Length: 0)."})"
                : res.status == 413 ? R"({"detail":"Request body too large."})"
                                    : R"({"detail":"Request failed."})";
            res.set_content(detail, "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
    server_.set_exception_handler([](const httplib::Request &req, httplib::Response &res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            what = e.what();
        } catch (...) {
        }
        // The exception's text goes to stderr only, and the client gets a fixed message.
        std::cerr << "demo-backend: " << req.method << ' ' << req.path << " failed: " << what << "\n";
        http::sendDetail(res, 500, "Internal server error.");
    });

    registerAccessRoutes(server_, context_);
    registerOutletRoutes(server_, context_);
    registerCheckoutRoutes(server_, context_);
    registerOrderRoutes(server_, context_);
    registerMediaRoutes(server_, context_);
    registerAdminRoutes(server_, context_);
}

int Backend::bind()
{
    int port = options_.port;
    if (port == 0)
        port = server_.bind_to_any_port(options_.host);
    else if (!server_.bind_to_port(options_.host, port))
        port = -1;
    if (port > 0) {
        const bool anyAddress = options_.host == "0.0.0.0" || options_.host.empty();
        context_.advertisedAddress =
            (anyAddress ? std::string("127.0.0.1") : options_.host) + ":" + std::to_string(port);
    }
    return port;
}

bool Backend::run()
{
    return server_.listen_after_bind();
}

void Backend::stop()
{
    server_.stop();
}

} // namespace demo

// Company directory service, outlet list by company code, token request and logout.
#include "http_support.h"
#include "passwords.h"
#include "routes.h"

namespace demo {

namespace {

using http::Json;

// Turns a company code into the company's name and the address the client should use from then on.
// It needs no token, because the client asks this before anyone has logged in.
void directoryLookup(Context &context, const httplib::Request &req, httplib::Response &res)
{
    const auto key = http::formField(req, "key");
    if (!key) {
        http::sendJson(res, 400, Json{{"key", Json::array({"This field is required."})}});
        return;
    }
    // Held until the handler returns, as the statement is still read while the answer is built.
    auto lock = context.db.lock();
    auto company = context.db.prepare("SELECT name FROM companies WHERE code = ?");
    company.bind(1, *key);
    if (!company.step()) {
        http::sendDetail(res, 404, "No company is registered under this code.");
        return;
    }
    http::sendJson(res, 200, Json{{"name", company.text(0)}, {"url", context.advertisedAddress}});
}

// Answers the outlets of one company, each with the usernames of its employees. An unknown or
// missing code gives an empty array with status 200, not an error.
void outletList(Context &context, const httplib::Request &req, httplib::Response &res)
{
    const std::string code = req.get_param_value("company_code");
    auto lock = context.db.lock();
    auto outlets =
        context.db.prepare("SELECT o.id, o.name, o.address, o.phone, o.code, o.opening_time, o.closing_time, c.name"
                           " FROM outlets o JOIN companies c ON c.id = o.company_id WHERE c.code = ? ORDER BY o.id");
    outlets.bind(1, code);
    // Prepared once and run again for each outlet.
    auto employees = context.db.prepare("SELECT e.username FROM outlet_employees oe JOIN employees e"
                                        " ON e.id = oe.employee_id WHERE oe.outlet_id = ? ORDER BY e.id");
    Json answer = Json::array();
    while (outlets.step()) {
        Json working = Json::array();
        // A statement that has been stepped must be reset before it takes a new binding, or the
        // second outlet could not be looked up.
        employees.reset();
        employees.bind(1, outlets.integer(0));
        while (employees.step())
            working.push_back(employees.text(0));
        // Column 7 is the company name from the join, so the column numbers do not follow the
        // order of the fields.
        answer.push_back({{"id", outlets.integer(0)},
                          {"name", outlets.text(1)},
                          {"address", outlets.text(2)},
                          {"phone", outlets.text(3)},
                          {"code", outlets.text(4)},
                          {"company", outlets.text(7)},
                          {"default_opening_time", outlets.text(5)},
                          {"default_closing_time", outlets.text(6)},
                          {"working_employees", std::move(working)}});
    }
    http::sendJson(res, 200, answer);
}

// Checks a username and password and issues a token. The work has three stages: read the employee
// under the lock, verify the password without it, then take the lock again to store the token.
void tokenRequest(Context &context, const httplib::Request &req, httplib::Response &res)
{
    const auto username = http::formField(req, "username");
    const auto password = http::formField(req, "password");
    // Both fields are checked before answering, so a request without either gets both messages at
    // once.
    Json missing = Json::object();
    if (!username || username->empty())
        missing["username"] = Json::array({"This field is required."});
    if (!password || password->empty())
        missing["password"] = Json::array({"This field is required."});
    if (!missing.empty()) {
        http::sendJson(res, 400, missing);
        return;
    }

    std::int64_t employeeId = 0;
    // Copied out of the row because the statement and the lock end with the block below. An empty
    // verifier afterwards means that no employee was found.
    std::string verifier, fullName;
    {
        auto lock = context.db.lock();
        auto employee = context.db.prepare("SELECT id, password_hash, full_name FROM employees WHERE username = ?");
        employee.bind(1, *username);
        if (employee.step()) {
            employeeId = employee.integer(0);
            verifier = employee.text(1);
            fullName = employee.text(2);
        }
    }
    // Verified outside the lock: Argon2id is deliberately slow.
    if (verifier.empty() || !passwords::verify(verifier, *password)) {
        // An unknown username and a wrong password get the same answer, so the reply does not tell
        // which one failed.
        http::sendJson(res, 400,
                       Json{{"non_field_errors", Json::array({"Unable to log in with provided credentials."})}});
        return;
    }
    // The first lock was released at the end of its block, and issuing a token needs the database
    // again.
    auto lock = context.db.lock();
    const std::string token = context.tokens.issue(employeeId);
    http::sendJson(res, 200,
                   Json{{"token", token}, {"user_id", employeeId}, {"username", *username}, {"name", fullName}});
}

void logout(Context &context, const httplib::Request &req, httplib::Response &res)
{
    const auto token = http::formField(req, "token");
    if (!token || token->empty()) {
        http::sendJson(res, 400, Json{{"token", Json::array({"This field is required."})}});
        return;
    }
    auto lock = context.db.lock();
    // A token that is no longer active is not an error: the client is logged out either way, and
    // only the text differs.
    const bool known = context.tokens.revoke(*token);
    http::sendDetail(res, 200, known ? "Successfully logged out." : "Logged out (the token was not active).");
}

} // namespace

void registerAccessRoutes(httplib::Server &server, Context &context)
{
    // The pattern is matched against the whole path, so this one needs its final slash, while "/?"
    // in the outlet list makes it optional.
    server.Post("/clients/api/url/", withContext(context, directoryLookup));
    server.Get("/outlet/app/api/list/?", withContext(context, outletList));
    server.Post("/auth/obtain-auth-token/", withContext(context, tokenRequest));
    server.Post("/auth/app/logout/", withContext(context, logout));
}

} // namespace demo

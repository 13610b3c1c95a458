/*
 * Writes JSON answers and reads request input for route handlers. When authorise, requireOutlet or
 * authorisedOutlet answers nullopt, the error response is already filled in and the handler should
 * just return. formField and integerParam leave the response alone, so there the caller decides
 * what a missing value means.
 */
#include "http_support.h"

#include <charconv>

namespace demo::http {

void sendJson(httplib::Response &res, int status, const Json &body)
{
    sendJsonText(res, status, body.dump());
}

void sendJsonText(httplib::Response &res, int status, const std::string &body)
{
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    // With a charset the server leaves the body uncompressed: on loopback gzip and
    // brotli only cost time (brotli takes seconds on a big catalogue).
    res.set_content(body, "application/json; charset=utf-8");
}

void sendDetail(httplib::Response &res, int status, const std::string &message)
{
    sendJson(res, status, Json{{"detail", message}});
}

std::optional<std::string> formField(const httplib::Request &req, const std::string &name)
{
    if (req.has_file(name))
        return req.get_file_value(name).content;
    // cpp-httplib puts urlencoded body fields among the parameters; only trust them
    // for such a body, so that a query value never stands in for a form field.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        // Matching only the start of the header also admits a suffix such as "; charset=UTF-8".
        // The body is parsed afresh into its own map, apart from the query parameters.
        httplib::Params fields;
        httplib::detail::parse_query_text(req.body, fields);
        const auto found = fields.find(name);
        if (found != fields.end())
            return found->second;
    }
    return std::nullopt;
}

std::optional<std::int64_t> integerParam(const httplib::Request &req, const std::string &name)
{
    if (!req.has_param(name))
        return std::nullopt;
    const std::string text = req.get_param_value(name);
    std::int64_t value = 0;
    // from_chars stops at the first character it cannot use, so the end check rejects "12abc".
    // "+5" and values beyond 64 bits are refused too, while "-3" passes.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> authorise(const httplib::Request &req, httplib::Response &res, TokenStore &tokens)
{
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Token ";
    if (header.empty()) {
        sendDetail(res, 401, "Authentication credentials were not provided.");
        res.set_header("WWW-Authenticate", "Token");
        return std::nullopt;
    }
    if (header.rfind(kScheme, 0) == 0) {
        // An unknown token and a different scheme both fall through to the same 401 below.
        if (auto employee = tokens.employeeFor(header.substr(kScheme.size())))
            return employee;
    }
    sendDetail(res, 401, "Invalid token.");
    res.set_header("WWW-Authenticate", "Token");
    return std::nullopt;
}

std::optional<std::int64_t> requireOutlet(const httplib::Request &req, httplib::Response &res, Database &db)
{
    const auto outlet = integerParam(req, "outlet");
    if (!outlet) {
        // This answer is keyed by the parameter name with a list of messages, unlike the "detail"
        // shape used for 404.
        sendJson(res, 400, Json{{"outlet", Json::array({"A valid integer outlet id is required."})}});
        return std::nullopt;
    }
    auto statement = db.prepare("SELECT 1 FROM outlets WHERE id = ?");
    statement.bind(1, *outlet);
    if (!statement.step()) {
        sendDetail(res, 404, "Outlet not found.");
        return std::nullopt;
    }
    return outlet;
}

std::optional<std::int64_t> authorisedOutlet(const httplib::Request &req, httplib::Response &res, TokenStore &tokens,
                                             Database &db)
{
    // The token comes first, so a call without one gets 401 whatever its outlet. The employee id
    // is dropped; a handler that needs it has to call authorise itself.
    if (!authorise(req, res, tokens))
        return std::nullopt;
    return requireOutlet(req, res, db);
}

} // namespace demo::http

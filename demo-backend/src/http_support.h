// Helpers shared by the route handlers: JSON answers, form fields, query
// parameters, the token check of authorised calls and the outlet parameter.
#pragma once

#include "database.h"
#include "tokens.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace demo::http {

using Json = nlohmann::ordered_json;

void sendJson(httplib::Response &res, int status, const Json &body);
// A JSON answer already written out.
void sendJsonText(httplib::Response &res, int status, const std::string &body);
// {"detail": message}, the error shape of the backend.
void sendDetail(httplib::Response &res, int status, const std::string &message);

// A form field from a multipart/form-data body, or from a urlencoded body.
[[nodiscard]] std::optional<std::string> formField(const httplib::Request &req, const std::string &name);
// An integer query parameter; nullopt when absent or not an integer.
[[nodiscard]] std::optional<std::int64_t> integerParam(const httplib::Request &req, const std::string &name);

// Checks "Authorization: Token <token>". Answers the employee id, or sends 401
// and answers nullopt. Caller holds the database lock.
[[nodiscard]] std::optional<std::int64_t> authorise(const httplib::Request &req, httplib::Response &res,
                                                    TokenStore &tokens);

// The "outlet" query parameter naming an existing outlet; otherwise sends 400
// (missing or malformed) or 404 (unknown) and answers nullopt. Caller holds the lock.
[[nodiscard]] std::optional<std::int64_t> requireOutlet(const httplib::Request &req, httplib::Response &res,
                                                        Database &db);

// Both checks of an outlet-scoped call, in that order: the token, then the
// outlet. Answers the outlet id, or nullopt after sending the failure.
[[nodiscard]] std::optional<std::int64_t> authorisedOutlet(const httplib::Request &req, httplib::Response &res,
                                                           TokenStore &tokens, Database &db);

} // namespace demo::http

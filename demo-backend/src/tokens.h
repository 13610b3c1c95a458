// TokenStore: the login tokens issued by the token request, kept in the database
// so that a client stays logged in across restarts of the demo backend.
#pragma once

#include "database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace demo {

class TokenStore
{
public:
    explicit TokenStore(Database &db)
        : db_(db)
    {
    }

    // Issues a new token for the employee. Caller holds the database lock.
    [[nodiscard]] std::string issue(std::int64_t employeeId);
    // The employee the token belongs to. Caller holds the database lock.
    [[nodiscard]] std::optional<std::int64_t> employeeFor(const std::string &token);
    // Removes the token; true when it existed. Caller holds the database lock.
    bool revoke(const std::string &token);
    // Removes every token; answers how many. Caller holds the database lock.
    std::int64_t revokeAll();

private:
    Database &db_;
};

} // namespace demo

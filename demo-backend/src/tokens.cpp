/*
 * Stores login tokens as table rows, so a token holds for as long as its row exists.
 */
#include "tokens.h"

#include "passwords.h"

namespace demo {

std::string TokenStore::issue(std::int64_t employeeId)
{
    std::string token = passwords::randomToken();
    db_.prepare("INSERT INTO tokens (token, employee_id, created_at) VALUES (?, ?, datetime('now'))")
        .bindAll(token, employeeId)
        .run();
    return token;
}

std::optional<std::int64_t> TokenStore::employeeFor(const std::string &token)
{
    auto statement = db_.prepare("SELECT employee_id FROM tokens WHERE token = ?");
    statement.bind(1, token);
    if (!statement.step())
        return std::nullopt;
    return statement.integer(0);
}

bool TokenStore::revoke(const std::string &token)
{
    db_.prepare("DELETE FROM tokens WHERE token = ?").bind(1, token).run();
    // changes() counts the rows of the latest insert, update or delete on this connection, so no
    // other write may come between; the caller's lock ensures that.
    return db_.scalar("SELECT changes()") > 0;
}

std::int64_t TokenStore::revokeAll()
{
    db_.exec("DELETE FROM tokens");
    return db_.scalar("SELECT changes()");
}

} // namespace demo

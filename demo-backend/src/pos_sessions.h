// POS sessions of an outlet: the current one is the most recent; orders are
// accepted only for the current session while it is open.
#pragma once

#include "database.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace demo::sessions {

struct PosSession
{
    std::int64_t id = 0;
    std::int64_t outletId = 0;
    std::string openedAt;
    std::optional<std::string> closedAt;
    bool isClosed = false;
};

// The outlet's most recent session, if it ever had one. Caller holds the lock.
[[nodiscard]] std::optional<PosSession> current(Database &db, std::int64_t outletId);
// Opens a new session unless the current one is open; answers the current one.
PosSession open(Database &db, std::int64_t outletId, const std::string &now);
// Closes the current session if it is open; answers it (nullopt without any).
std::optional<PosSession> close(Database &db, std::int64_t outletId, const std::string &now);

[[nodiscard]] nlohmann::ordered_json toJson(const PosSession &session);

} // namespace demo::sessions

/*
 * Opens, closes and reads the POS sessions of an outlet. The row with the highest id counts as the
 * current session, and both changes start from it and read it again afterwards. The caller's lock
 * keeps the check and the write together.
 */
#include "pos_sessions.h"

namespace demo::sessions {

std::optional<PosSession> current(Database &db, std::int64_t outletId)
{
    auto row = db.prepare("SELECT id, outlet_id, opened_at, closed_at, is_closed FROM pos_sessions"
                          " WHERE outlet_id = ? ORDER BY id DESC LIMIT 1");
    row.bind(1, outletId);
    if (!row.step())
        return std::nullopt;
    return PosSession{row.integer(0), row.integer(1), row.text(2), row.optionalText(3), row.integer(4) != 0};
}

PosSession open(Database &db, std::int64_t outletId, const std::string &now)
{
    // Opening twice is harmless: the second call answers the session that is already open, with
    // its first opening time.
    if (auto session = current(db, outletId); session && !session->isClosed)
        return *session;
    db.prepare("INSERT INTO pos_sessions (outlet_id, opened_at, is_closed) VALUES (?, ?, 0)")
        .bindAll(outletId, now)
        .run();
    // Cannot be empty here, as the row was just inserted.
    return *current(db, outletId);
}

std::optional<PosSession> close(Database &db, std::int64_t outletId, const std::string &now)
{
    auto session = current(db, outletId);
    if (session && !session->isClosed) {
        db.prepare("UPDATE pos_sessions SET is_closed = 1, closed_at = ? WHERE id = ?").bindAll(now, session->id).run();
        // Read again so that the answer carries the new closed_at.
        session = current(db, outletId);
    }
    return session;
}

nlohmann::ordered_json toJson(const PosSession &session)
{
    // An open session has closed_at as JSON null, not as a missing field.
    return {{"id", session.id},
            {"outlet", session.outletId},
            {"opened_at", session.openedAt},
            {"closed_at", session.closedAt ? nlohmann::ordered_json(*session.closedAt) : nlohmann::ordered_json()},
            {"is_closed", session.isClosed}};
}

} // namespace demo::sessions

// Decoding of the backend's POS session answer (one JSON object): pure,
// without I/O. Each throws JsonError when the body is not a JSON object or
// the field is missing, null or of another kind.
#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace PosSession {

// "is_closed": whether the session is closed.
[[nodiscard]] bool isClosed(const QByteArray &body);
// "id": the session's id.
[[nodiscard]] qint64 id(const QByteArray &body);

} // namespace PosSession

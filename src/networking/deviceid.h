// This installation's id: a random UUID made the first time it is asked for
// (the client asks at its first start) and kept with the preferences
// ("deviceid"), flushed to the disk at once. It is not the till's readable
// name (the installation setting "tillName"): it tells two tills of one
// company apart where nobody reads it, in the "Idempotency-Key" of every
// order sent ("<device id>/<queue key>"), so that two tills that queue an
// order in the same microsecond never share a key at the backend. A
// preferences file that is lost or set aside gives the till a new id.
#pragma once
#include <QString>

namespace DeviceId {

[[nodiscard]] QString get();

} // namespace DeviceId

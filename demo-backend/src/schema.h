// Schema of the demo backend's SQLite file.
#pragma once

#include "database.h"

namespace demo::schema {

// Creates every table that does not exist yet.
void create(Database &db);
// Drops every table (used by the reset endpoint before seeding again).
void drop(Database &db);
// True when the file already holds a seeded company.
[[nodiscard]] bool isSeeded(Database &db);

} // namespace demo::schema

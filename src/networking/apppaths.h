// Where the client keeps its files: the database "demodb", the order
// document store "order.json" and the preferences.
#pragma once
#include <QString>

namespace AppPaths {

// The data directory (created when missing); throws TarvikError when it
// cannot be created.
[[nodiscard]] QString dataDir();
[[nodiscard]] QString filePath(const QString &name);

} // namespace AppPaths

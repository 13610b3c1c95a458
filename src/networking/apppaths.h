// Where the client keeps its files: the database "demodb", the order
// document store "order.json" and the preferences.
#pragma once
#include <QString>

namespace AppPaths {

// The data directory (created when missing); throws TarvikError when it
// cannot be created.
[[nodiscard]] QString dataDir();
[[nodiscard]] QString filePath(const QString &name);
// Makes the entries of the folder 'dir' durable (a new file, a rename in
// it): syncs the folder itself. False when it could not be synced.
bool syncFolder(const QString &dir);

} // namespace AppPaths

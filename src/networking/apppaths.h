// Where the client keeps its files: the database "demodb", the order
// document store "order.json" and the preferences.
#pragma once
#include <QString>

namespace AppPaths {

// The data directory (created when missing); throws TarvikError when it
// cannot be created.
[[nodiscard]] QString dataDir();
[[nodiscard]] QString filePath(const QString &name);
// The disk cache of downloaded images (product and cart images, the logo):
// beside the data when a data directory is set for this installation (demo,
// tests), otherwise in the per-user cache directory; empty when there is none.
[[nodiscard]] QString imageCacheDir();
// Makes the entries of the folder 'dir' durable (a new file, a rename in
// it): syncs the folder itself. False when it could not be synced.
bool syncFolder(const QString &dir);

} // namespace AppPaths

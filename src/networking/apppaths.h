// Where the client keeps its files: the database "demodb", the order
// document store "order.json" and the preferences. They hold typed card
// numbers and the cashier's work, so the folder is the user's alone (0700)
// and so is every file in it (0600).
#pragma once
#include <QFileDevice>
#include <QString>

namespace AppPaths {

// The data directory (created, private, when missing); throws TarvikError
// when it cannot be created.
[[nodiscard]] QString dataDir();
[[nodiscard]] QString filePath(const QString &name);
// The disk cache of downloaded images (product and cart images, the logo):
// beside the data when a data directory is set for this installation (demo,
// tests), otherwise in the per-user cache directory; empty when there is none.
[[nodiscard]] QString imageCacheDir();
// Makes the entries of the folder 'dir' durable (a new file, a rename in
// it): syncs the folder itself. False when it could not be synced.
bool syncFolder(const QString &dir);

// Owner read and write only.
inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes 'dir' and every file directly in it private; returns false (with a
// diagnostic) when one could not be changed. Run at start for files an
// earlier version made readable by everyone.
bool makePrivate(const QString &dir);
// Creates 'path' empty and private when it does not exist, so that what is
// written into it later (SQLite, QSettings) keeps its mode.
void ensurePrivateFile(const QString &path);

} // namespace AppPaths

/*
 * Resolves the folders for the data and the cached images, and narrows access to the data to its
 * owner. A data directory set for the installation goes before the platform's location in both
 * lookups. filePath() goes through dataDir(), so merely asking for a path can create the folder or
 * throw. dataDir() and makePrivate() change modes through setMode(), which logs a failure and
 * returns false.
 */
#include "apppaths.h"
#include "installation.h"
#include "utils/errors.h"
#include "utils/log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace AppPaths {

namespace {
// On a folder the execute bit is the right to enter it, which makes this 0700.
constexpr QFileDevice::Permissions kPrivateDir = kPrivateFile | QFileDevice::ExeOwner;

bool setMode(const QString &path, QFileDevice::Permissions mode)
{
    if (QFile::permissions(path) == mode || QFile::setPermissions(path, mode))
        return true;
    qCWarning(lcTarvik).noquote() << "cannot make" << path << "private to its user";
    return false;
}
} // namespace

QString dataDir()
{
    QString dir = Installation::current().dataDir;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        throw TarvikError(QStringLiteral("no application data directory on this system"));
    // A folder that already exists is returned with its mode untouched; makePrivate() is what
    // narrows it.
    if (QDir(dir).exists())
        return dir;
    if (!QDir().mkpath(dir))
        throw TarvikError(QStringLiteral("cannot create the data directory %1").arg(dir));
    setMode(dir, kPrivateDir);
    return dir;
}

QString filePath(const QString &name)
{
    return QDir(dataDir()).filePath(name);
}

QString imageCacheDir()
{
    const QString dataDir = Installation::current().dataDir;
    // Only the path is built; unlike the data directory, the folder is not created here.
    if (!dataDir.isEmpty())
        return QDir(dataDir).filePath(QStringLiteral("imagecache"));
    const QString cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cacheDir.isEmpty() ? QString() : QDir(cacheDir).filePath(QStringLiteral("images"));
}

bool syncFolder(const QString &dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    // Elsewhere a folder is not opened to sync it; its entries follow the files.
    Q_UNUSED(dir)
    return true;
#endif
}

bool makePrivate(const QString &dir)
{
    bool all = setMode(dir, kPrivateDir);
    // Links are left out because changing a mode through one would change its target, which may
    // lie elsewhere. Subfolders are not entered.
    QDirIterator files(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    // setMode() stands left of && so that it still runs for the remaining files after one has
    // failed.
    while (files.hasNext())
        all = setMode(files.next(), kPrivateFile) && all;
    return all;
}

void ensurePrivateFile(const QString &path)
{
#ifdef Q_OS_UNIX
    // O_EXCL: a file that exists (even made a moment ago by another thread)
    // is left as it is.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The descriptor served only to create the file; the mode was given in the same call, so the
    // file never exists with a wider one.
    if (fd >= 0)
        ::close(fd);
#else
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.setPermissions(kPrivateFile);
    }
#endif
}

} // namespace AppPaths

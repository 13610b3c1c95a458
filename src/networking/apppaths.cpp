#include "apppaths.h"
#include "installation.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace AppPaths {

QString dataDir()
{
    QString dir = Installation::current().dataDir;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        throw TarvikError(QStringLiteral("no application data directory on this system"));
    if (!QDir().mkpath(dir))
        throw TarvikError(QStringLiteral("cannot create the data directory %1").arg(dir));
    return dir;
}

QString filePath(const QString &name)
{
    return QDir(dataDir()).filePath(name);
}

QString imageCacheDir()
{
    const QString dataDir = Installation::current().dataDir;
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

} // namespace AppPaths

#include "apppaths.h"
#include "installation.h"
#include "utils/errors.h"

#include <QDir>
#include <QStandardPaths>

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

} // namespace AppPaths

#include "installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
Installation &slot()
{
    static Installation installation;
    return installation;
}
} // namespace

const Installation &Installation::current()
{
    return slot();
}

void Installation::setCurrent(const Installation &installation)
{
    slot() = installation;
}

Installation Installation::fromFile(const QString &path)
{
    Installation result;
    if (!QFileInfo::exists(path))
        return result;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("installation"));
    result.api = file.value(QStringLiteral("api"), result.api).toString();
    result.imageUrl = file.value(QStringLiteral("imageUrl"), result.imageUrl).toString();
    result.directoryService = file.value(QStringLiteral("directoryService"), result.directoryService).toString();
    result.probeHost = file.value(QStringLiteral("probeHost"), result.probeHost).toString();
    result.keychainService = file.value(QStringLiteral("keychainService"), result.keychainService).toString();
    result.dataDir = file.value(QStringLiteral("dataDir"), result.dataDir).toString();
    const QVariant roll = file.value(QStringLiteral("receiptRollMm"), result.receiptRollMm);
    if (const int mm = roll.toInt(); mm == 52 || mm == 58 || mm == 80)
        result.receiptRollMm = mm;
    else
        qWarning().noquote() << "receiptRollMm" << roll.toString() << "is not a roll width (52, 58 or 80); 52 is used";
    return result;
}

QString Installation::defaultFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvik.ini"));
}

#include "receiptprinterloader.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace ReceiptPrinterLoader {

ReceiptPrinter *instance()
{
    static ReceiptPrinter *printer = nullptr;
    if (printer)
        return printer;
    const QDir appDir(QCoreApplication::applicationDirPath());
    const QStringList places = {appDir.path(), appDir.filePath(QStringLiteral("../bin")),
                                appDir.filePath(QStringLiteral(TARVIK_PRINT_DIR_FROM_BIN))};
    QStringList failures;
    for (const QString &place : places) {
        QPluginLoader loader(QDir(place).filePath(QStringLiteral("tarvikprint")));
        if (QObject *plugin = loader.instance()) {
            printer = qobject_cast<ReceiptPrinter *>(plugin);
            if (printer)
                return printer;
            failures << loader.fileName() + QStringLiteral(": not a receipt printer");
        } else {
            failures << QDir(place).absolutePath() + QStringLiteral(": ") + loader.errorString();
        }
    }
    qCWarning(lcTarvik).noquote() << "receipt printing is not available:" << failures.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace ReceiptPrinterLoader

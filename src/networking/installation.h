// Read-only installation settings: compiled-in defaults, overridden by the
// file "tarvik.ini" beside the executable (group [installation]). The user
// never edits them; an installer, the demo and the tests set them.
#pragma once
#include <QString>

struct Installation
{
    QString api = QStringLiteral("https://");                          // scheme prefix before the stored "url"
    QString imageUrl = QStringLiteral("https://images.tarvik.app");     // image host of the cart panel
    QString directoryService = QStringLiteral("https://directory.tarvik.app"); // company directory service
    QString probeHost = QStringLiteral("www.google.com");              // host name the connectivity probe resolves
    QString keychainService = QStringLiteral("Tarvik POS");            // service name in the credential store
    int receiptRollMm = 52;                                             // receipt roll width: 52, 58 or 80 mm
    QString dataDir;                                                    // empty: the per-user application data directory

    [[nodiscard]] static const Installation &current();
    static void setCurrent(const Installation &installation);
    // Reads the file; keys it does not hold keep their defaults.
    [[nodiscard]] static Installation fromFile(const QString &path);
    // "tarvik.ini" beside the running executable.
    [[nodiscard]] static QString defaultFilePath();
};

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
    QString dataDir;                                                    // empty: the per-user application data directory
    // Bounds on every backend call and on the probe's name lookup: the time
    // to connect (lookup, TCP and TLS set-up), and the longest time without
    // a byte moving once connected. Keys "connectTimeout" and "idleTimeout",
    // in seconds (fractions allowed).
    int connectTimeoutMs = 10000;
    int idleTimeoutMs = 30000;

    [[nodiscard]] static const Installation &current();
    static void setCurrent(const Installation &installation);
    // Reads the file; keys it does not hold keep their defaults.
    [[nodiscard]] static Installation fromFile(const QString &path);
    // "tarvik.ini" beside the running executable.
    [[nodiscard]] static QString defaultFilePath();
};

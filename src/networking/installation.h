// Read-only installation settings: compiled-in defaults, overridden key by key
// by the system-wide "Tarvik/tarvik.ini" in the XDG config directories, which
// the file "tarvik.ini" beside the executable overrides in turn (group
// [installation] in each). The user never edits them; an installer, the demo
// and the tests set them.
#pragma once
#include <QString>
#include <QList>
#include <QStringList>

struct Installation
{
    QString api = QStringLiteral("https://");                                  // scheme prefix before the stored "url"
    QString imageUrl = QStringLiteral("https://images.tarvik.app");            // image host of the cart panel
    QString directoryService = QStringLiteral("https://directory.tarvik.app"); // company directory service
    QString probeHost = QStringLiteral("www.google.com");   // host name the connectivity probe resolves
    QString keychainService = QStringLiteral("Tarvik POS"); // service name in the credential store
    int receiptRollMm = 52;                                 // receipt roll width: 52, 58 or 80 mm
    // The till's own receipt printer, spoken to in ESC/POS: empty (receipts
    // go through the system print dialog), a device file ("/dev/usb/lp0", a
    // serial port with its speed "/dev/ttyS0@19200"), "tcp://host[:port]"
    // (port 9100 by default) or "cups://QUEUE" (a raw CUPS queue).
    QString receiptPrinter;
    QString receiptCodePage = QStringLiteral("cp437"); // cp437, cp850, cp858, cp866 or cp1252
    // Ask the receipt printer its state before each receipt ("receiptStatus"
    // on or off): off for a printer behind a one-way print server that never
    // answers; it is then written to without asking.
    bool receiptStatus = true;
    bool printAfterPay = false;                     // print each order's receipt once placed
    QString receiptLanguage = QStringLiteral("en"); // the receipts' language: en, ar or ar+en
    // The receipt as an image drawn by the client: auto (when the receipt
    // is Arabic or a text of it is not in the code page), on or off.
    QString receiptRaster = QStringLiteral("auto");
    int cashDrawer = 0; // drawer port of the printer: 0 (none), 2 or 5
    // The till's name ("tillName"): its receipt numbers and Z numbers run per
    // till, and its receipts say which till took the order. Empty in the
    // file: the host name.
    QString tillName = defaultTillName();
    // Closing the day. "cashControl": a sale (or a cash movement) needs a
    // shift opened with a counted float. "closeVariance": a difference
    // between counted and expected above it (either way) needs a reason.
    // "blindClose": the close shows the expected figures only once the count
    // is entered. "denominations": the notes and coins the drawer is counted
    // in, largest first (the dirham's by default).
    bool cashControl = false;
    qint64 closeVarianceCents = 500;
    bool blindClose = false;
    QList<qint64> denominationCents = {100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 100, 50, 25};
    // The kitchen's printer ("kitchenPrinter", the forms of receiptPrinter):
    // empty for none. A value that cannot be read means none, and is kept
    // in kitchenPrinterRefused for the message at start.
    QString kitchenPrinter;
    QString kitchenPrinterRefused;
    // The product groups the kitchen makes ("kitchenGroups", ids or names,
    // comma-separated); empty: every group.
    QStringList kitchenGroups;
    // Language of the texts on screen ("ar", "en", …); empty: the system's.
    QString language;
    // The screens. The till's window fills the available area of 'screen'
    // (a screen's name, or its number counting from 1; empty: the primary
    // screen), or the whole screen with no frame when 'fullScreen'. The
    // customer display shows on the screen 'customerDisplay' names (empty:
    // none; "window": a window of its own beside the till), in
    // 'customerDisplayLanguage' (empty: the till's language).
    QString screen;
    bool fullScreen = false;
    QString customerDisplay;
    QString customerDisplayLanguage;
    QString dataDir; // empty: the per-user application data directory
    // Bounds on every backend call and on the probe's name lookup: the time
    // to connect (lookup, TCP and TLS set-up), and the longest time without
    // a byte moving once connected. Keys "connectTimeout" and "idleTimeout",
    // in seconds (fractions allowed).
    int connectTimeoutMs = 10000;
    int idleTimeoutMs = 30000;
    // The deadline of a whole call, first byte to last ("callTimeout", in
    // seconds); the catalogue and the completed orders get more as they
    // arrive. The largest answer body kept ("maxAnswerBytes").
    int callTimeoutMs = 120000;
    qint64 maxAnswerBytes = qint64(256) << 20;

    [[nodiscard]] bool operator==(const Installation &) const = default;

    // The host name, or "Till" when the host has none.
    [[nodiscard]] static QString defaultTillName();

    [[nodiscard]] static const Installation &current();
    static void setCurrent(const Installation &installation);
    // Reads the file over the defaults, or over `base`; keys it does not hold
    // keep their values.
    [[nodiscard]] static Installation fromFile(const QString &path);
    [[nodiscard]] static Installation fromFile(const QString &path, const Installation &base);
    // Reads the files in order over the defaults: a later file wins per key.
    [[nodiscard]] static Installation fromFiles(const QStringList &paths);
    // The files an installation reads, weakest first: the system-wide ones,
    // then the one beside the executable.
    [[nodiscard]] static QStringList filePaths();
    // "Tarvik/tarvik.ini" in the system config directories (XDG_CONFIG_DIRS,
    // "/etc/xdg" by default; never the user's own), weakest first.
    [[nodiscard]] static QStringList systemFilePaths();
    // "tarvik.ini" beside the running executable.
    [[nodiscard]] static QString defaultFilePath();
};

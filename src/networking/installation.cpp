#include "installation.h"
#include "printeraddress.h"
#include "utils/cents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>

namespace {
Installation &slot()
{
    // Built on first use, so defaults are there even before setCurrent() has run.
    static Installation installation;
    return installation;
}

// A positive number of seconds as milliseconds; anything else keeps the default.
int milliseconds(const QVariant &seconds, int fallback)
{
    bool ok = false;
    const double value = seconds.toDouble(&ok);
    // Written as !(value > 0) so that NaN is refused too. The one-day ceiling also keeps the
    // product below within int: 86400 s is 86,400,000 ms.
    if (!ok || !(value > 0) || value > 86400)
        return fallback;
    // 2.5 becomes 2500. The floor of 1 matters for tiny values: 0.0004 would truncate to 0 ms,
    // which is no longer a positive bound.
    return std::max(1, int(value * 1000));
}
// A refused value is said in the log with the key's name. A refused printer
// means no receipt printer (the print dialog); another refused value keeps
// the one from the weaker file or the default.
void refuse(const char *key, const QVariant &value, const QString &why)
{
    qWarning().noquote() << "tarvik.ini:" << key << "=" << value.toString() << "is refused:" << why;
}

const QStringList kReceiptLanguages{QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("ar+en")};
const QStringList kReceiptRaster{QStringLiteral("auto"), QStringLiteral("on"), QStringLiteral("off")};

void readPrinterSettings(QSettings &file, Installation &result)
{
    if (const QVariant printer = file.value(QStringLiteral("receiptPrinter")); printer.isValid()) {
        const QString text = printer.toString().trimmed();
        const QString problem = PrinterAddress::parse(text).problem;
        result.receiptPrinter = problem.isEmpty() ? text : QString();
        if (!problem.isEmpty())
            refuse("receiptPrinter", printer, problem + QStringLiteral("; receipts go through the print dialog"));
    }
    if (const QVariant printer = file.value(QStringLiteral("kitchenPrinter")); printer.isValid()) {
        const QString text = printer.toString().trimmed();
        const QString problem = PrinterAddress::parse(text).problem;
        result.kitchenPrinter = problem.isEmpty() ? text : QString();
        result.kitchenPrinterRefused = problem.isEmpty() ? QString() : text;
        if (!problem.isEmpty())
            refuse("kitchenPrinter", printer, problem + QStringLiteral("; no kitchen tickets are printed"));
    }
    if (const QVariant groups = file.value(QStringLiteral("kitchenGroups")); groups.isValid()) {
        result.kitchenGroups.clear();
        for (const QString &group : groups.toStringList())
            if (!group.trimmed().isEmpty())
                result.kitchenGroups << group.trimmed();
    }
    if (const QVariant page = file.value(QStringLiteral("receiptCodePage")); page.isValid()) {
        if (PrinterAddress::codePages().contains(page.toString()))
            result.receiptCodePage = page.toString();
        else
            refuse("receiptCodePage", page, QStringLiteral("not one of ") + PrinterAddress::codePages().join(u", "));
    }
    // The receipt's language and the image also shape the HTML receipt, so
    // they are read whether or not a receipt printer is set.
    if (const QVariant language = file.value(QStringLiteral("receiptLanguage")); language.isValid()) {
        if (kReceiptLanguages.contains(language.toString()))
            result.receiptLanguage = language.toString();
        else
            refuse("receiptLanguage", language, QStringLiteral("not one of ") + kReceiptLanguages.join(u", "));
    }
    if (const QVariant raster = file.value(QStringLiteral("receiptRaster")); raster.isValid()) {
        if (kReceiptRaster.contains(raster.toString()))
            result.receiptRaster = raster.toString();
        else
            refuse("receiptRaster", raster, QStringLiteral("not one of ") + kReceiptRaster.join(u", "));
    }
    if (const QVariant after = file.value(QStringLiteral("printAfterPay")); after.isValid()) {
        const QString text = after.toString().toLower();
        if (text == u"true" || text == u"false")
            result.printAfterPay = text == u"true";
        else
            refuse("printAfterPay", after, QStringLiteral("not true or false"));
    }
    if (const QVariant status = file.value(QStringLiteral("receiptStatus")); status.isValid()) {
        const QString text = status.toString().toLower();
        if (text == u"on" || text == u"off")
            result.receiptStatus = text == u"on";
        else
            refuse("receiptStatus", status, QStringLiteral("not on or off"));
    }
    if (const QVariant drawer = file.value(QStringLiteral("cashDrawer")); drawer.isValid()) {
        const QString text = drawer.toString();
        if (text == u"0" || text == u"2" || text == u"5" || text.isEmpty())
            result.cashDrawer = text.toInt();
        else
            refuse("cashDrawer", drawer, QStringLiteral("not a drawer pin (2 or 5; 0 or empty for none)"));
    }
}

// "true" or "false"; anything else is refused and keeps 'value'.
void readSwitch(QSettings &file, const char *key, bool &value)
{
    const QVariant setting = file.value(QLatin1String(key));
    if (!setting.isValid())
        return;
    const QString text = setting.toString().trimmed().toLower();
    if (text == u"true" || text == u"false")
        value = text == u"true";
    else
        refuse(key, setting, QStringLiteral("not true or false"));
}

// The settings of closing the day; a value refused keeps the one before.
void readTillSettings(QSettings &file, Installation &result)
{
    readSwitch(file, "cashControl", result.cashControl);
    readSwitch(file, "blindClose", result.blindClose);
    if (const QVariant variance = file.value(QStringLiteral("closeVariance")); variance.isValid()) {
        const Cents::Typed amount = Cents::parse(variance.toString());
        if (amount.ok())
            result.closeVarianceCents = amount.cents;
        else
            refuse("closeVariance", variance, QStringLiteral("not an amount such as 5.00"));
    }
    if (const QVariant listed = file.value(QStringLiteral("denominations")); listed.isValid()) {
        // Blanks or commas between the values (QSettings reads commas as a list).
        const QString text =
            listed.typeId() == QMetaType::QStringList ? listed.toStringList().join(u' ') : listed.toString();
        QList<qint64> values;
        bool ok = true;
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            const Cents::Typed amount = Cents::parse(word);
            ok = ok && amount.ok() && amount.cents > 0 && !values.contains(amount.cents);
            values << amount.cents;
        }
        if (ok && !values.isEmpty()) {
            std::sort(values.begin(), values.end(), std::greater<>());
            result.denominationCents = values;
        } else {
            refuse("denominations", listed, QStringLiteral("not a list of distinct amounts above 0"));
        }
    }
}

// The screens of the till and of the customer display.
void readScreenSettings(QSettings &file, Installation &result)
{
    result.screen = file.value(QStringLiteral("screen"), result.screen).toString().trimmed();
    readSwitch(file, "fullScreen", result.fullScreen);
    result.customerDisplay = file.value(QStringLiteral("customerDisplay"), result.customerDisplay).toString().trimmed();
    result.customerDisplayLanguage =
        file.value(QStringLiteral("customerDisplayLanguage"), result.customerDisplayLanguage).toString().trimmed();
}

// A positive whole number of bytes; anything else keeps the default.
qint64 bytes(const QVariant &value, qint64 fallback)
{
    bool ok = false;
    // Text with a unit such as "256M", an absent key and a number beyond 64 bits all leave ok
    // false and so yield the fallback.
    const qint64 count = value.toString().trimmed().toLongLong(&ok);
    return ok && count > 0 ? count : fallback;
}
} // namespace

QString Installation::defaultTillName()
{
    const QString host = QSysInfo::machineHostName().simplified();
    return host.isEmpty() ? QStringLiteral("Till") : host;
}

const Installation &Installation::current()
{
    // The reference stays bound to the one shared object, so a holder sees the values change after
    // setCurrent().
    return slot();
}

void Installation::setCurrent(const Installation &installation)
{
    slot() = installation;
}

Installation Installation::fromFile(const QString &path)
{
    return fromFile(path, Installation());
}

Installation Installation::fromFile(const QString &path, const Installation &base)
{
    Installation result = base;
    if (!QFileInfo::exists(path))
        return result;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("installation"));
    result.api = file.value(QStringLiteral("api"), result.api).toString();
    result.imageUrl = file.value(QStringLiteral("imageUrl"), result.imageUrl).toString();
    result.directoryService = file.value(QStringLiteral("directoryService"), result.directoryService).toString();
    result.probeHost = file.value(QStringLiteral("probeHost"), result.probeHost).toString();
    result.keychainService = file.value(QStringLiteral("keychainService"), result.keychainService).toString();
    result.language = file.value(QStringLiteral("language"), result.language).toString();
    result.dataDir = file.value(QStringLiteral("dataDir"), result.dataDir).toString();
    if (const QVariant till = file.value(QStringLiteral("tillName")); till.isValid()) {
        const QString name = till.toString().simplified();
        result.tillName = name.isEmpty() ? defaultTillName() : name;
    }
    result.connectTimeoutMs = milliseconds(file.value(QStringLiteral("connectTimeout")), result.connectTimeoutMs);
    result.idleTimeoutMs = milliseconds(file.value(QStringLiteral("idleTimeout")), result.idleTimeoutMs);
    result.callTimeoutMs = milliseconds(file.value(QStringLiteral("callTimeout")), result.callTimeoutMs);
    result.maxAnswerBytes = bytes(file.value(QStringLiteral("maxAnswerBytes")), result.maxAnswerBytes);
    const QVariant roll = file.value(QStringLiteral("receiptRollMm"), result.receiptRollMm);
    if (const int mm = roll.toInt(); mm == 52 || mm == 58 || mm == 80)
        result.receiptRollMm = mm;
    else
        qWarning().noquote() << "receiptRollMm" << roll.toString() << "is not a roll width (52, 58 or 80);"
                             << result.receiptRollMm << "mm is used";
    readPrinterSettings(file, result);
    readTillSettings(file, result);
    readScreenSettings(file, result);
    return result;
}

QString Installation::defaultFilePath()
{
    // The application object must exist before this is called, since Qt derives the directory from
    // it.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvik.ini"));
}

Installation Installation::fromFiles(const QStringList &paths)
{
    Installation result;
    // With idleTimeout 60 in the first file and 20 in the second, the result is 20000 ms; if the
    // second omits it, 60000 stays.
    for (const QString &path : paths)
        result = fromFile(path, result);
    return result;
}

QStringList Installation::filePaths()
{
    return systemFilePaths() << defaultFilePath();
}

QStringList Installation::systemFilePaths()
{
    // The first config location is the user's own (XDG_CONFIG_HOME): a
    // cashier could point the client at another directory service from
    // there, so only the system directories count. They come strongest first.
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    dirs.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    // fromFiles() lets the last file win, so the strongest directory has to come last: /a, /b is
    // read as /b, then /a.
    std::reverse(dirs.begin(), dirs.end());
    QStringList paths;
    for (const QString &dir : dirs)
        paths << QDir(dir).filePath(QStringLiteral("Tarvik/tarvik.ini"));
    return paths;
}

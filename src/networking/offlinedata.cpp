#include "offlinedata.h"
#include "credentialstore.h"
#include "preferencestore.h"
#include "prefkey.h"
#include "utils/errors.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace {

bool isSecret(const QString &key)
{
    return key == PrefKey::token || key == PrefKey::password;
}

// In-memory copy of the secrets that were read or written in this run.
QHash<QString, QString> &secrets()
{
    static QHash<QString, QString> values;
    return values;
}

// Writes reach the disk and the credential store in the background. When the
// program quits, whatever is still under way is finished while the
// application (and its event loop, which the credential store needs) still
// exists; otherwise a value written just before quitting would be lost.
void finishWritesOnQuit()
{
    static QPointer<QCoreApplication> connectedTo;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || connectedTo == app)
        return;
    connectedTo = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
        PreferenceStore::instance().flush();
        if (!CredentialStore::settleBlocking(10000))
            qCWarning(lcTarvik) << "the credential store did not finish in time; the last login may not be kept";
    });
}

} // namespace

QCoro::Task<QString> OfflineData::getOfflineData(QString key)
{
    if (isSecret(key)) {
        auto cached = secrets().constFind(key);
        if (cached != secrets().constEnd())
            co_return *cached;
        const std::optional<QString> stored = co_await CredentialStore::read(key);
        // A write made while the read was under way wins.
        if (!secrets().contains(key))
            secrets().insert(key, stored.value_or(QString()));
        co_return secrets().value(key);
    }
    const QVariant value = PreferenceStore::instance().value(key);
    if (!value.isValid())
        co_return QString();
    if (value.typeId() != QMetaType::QString)
        throw TarvikError(QStringLiteral("the preference \"%1\" does not hold text").arg(key));
    co_return value.toString();
}

QCoro::Task<bool> OfflineData::addOfflineData(QString key, QVariant value)
{
    if (value.typeId() != QMetaType::QString)
        co_return false;
    finishWritesOnQuit();
    try {
        if (isSecret(key)) {
            secrets().insert(key, value.toString());
            CredentialStore::write(key, value.toString());
        } else {
            PreferenceStore::instance().setValue(key, value.toString());
        }
    } catch (const std::exception &) {
        qCWarning(lcTarvik).noquote() << "cannot store the preference" << key << ":"
                                      << describeError(std::current_exception());
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> OfflineData::deleteOfflineData(QString key)
{
    finishWritesOnQuit();
    try {
        if (isSecret(key)) {
            secrets().insert(key, QString());
            CredentialStore::remove(key);
        } else {
            PreferenceStore::instance().remove(key);
        }
    } catch (const std::exception &) {
        qCWarning(lcTarvik).noquote() << "cannot remove the preference" << key << ":"
                                      << describeError(std::current_exception());
        co_return false;
    }
    co_return true;
}

void OfflineData::resetForTesting()
{
    PreferenceStore::instance().reset();
    secrets().clear();
}

QCoro::Task<> OfflineData::flush()
{
    PreferenceStore::instance().flush();
    co_await CredentialStore::settle();
}

#include "preferencestore.h"
#include "apppaths.h"
#include "utils/errors.h"
#include "utils/log.h"

#include "utils/notices.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QCoreApplication>

// Lives on the writer thread and owns the QSettings object there.
class SettingsWriter : public QObject
{
public:
    explicit SettingsWriter(QString path)
        : m_path(std::move(path))
    {
    }

    void set(const QString &key, const QString &value)
    {
        settings().setValue(key, value);
        scheduleSync();
    }
    void remove(const QString &key)
    {
        settings().remove(key);
        scheduleSync();
    }
    void sync()
    {
        m_syncScheduled = false;
        settings().sync();
        if (settings().status() != QSettings::NoError)
            qCWarning(lcTarvik).noquote()
                << "cannot write the preferences to" << m_path << "(read-only directory or full disk?)";
        // The file is written aside, synced and renamed over the old one; the
        // rename is on the disk once the folder is synced. Until then a power
        // cut brings back the old file (a login without its user name).
        else if (!AppPaths::syncFolder(QFileInfo(m_path).absolutePath()))
            qCWarning(lcTarvik).noquote() << "cannot sync the folder of" << m_path;
    }

private:
    QSettings &settings()
    {
        if (!m_settings)
            m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
        return *m_settings;
    }
    void scheduleSync()
    {
        if (m_syncScheduled)
            return;
        m_syncScheduled = true;
        QMetaObject::invokeMethod(
            this, [this] { sync(); }, Qt::QueuedConnection);
    }

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    bool m_syncScheduled = false;
};

namespace {

// The store writes only UTF-8 text. The ini reader takes almost any bytes
// as some keys and values, so a file with NUL bytes or invalid UTF-8 is
// refused here as garbled.
bool isText(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

} // namespace

PreferenceStore &PreferenceStore::instance()
{
    static PreferenceStore store;
    return store;
}

PreferenceStore::~PreferenceStore()
{
    reset();
}

QHash<QString, QVariant> PreferenceStore::read(const QString &path)
{
    QHash<QString, QVariant> values;
    if (isText(path)) {
        QSettings file(path, QSettings::IniFormat);
        if (file.status() == QSettings::NoError) {
            for (const QString &key : file.allKeys())
                values.insert(key, file.value(key));
            return values;
        }
    }
    // The till keeps working with empty settings (the first-route decision
    // then asks for the company code again); the old file is kept for
    // inspection instead of being overwritten by the next write.
    QString aside = path + QStringLiteral(".damaged");
    if (QFileInfo::exists(aside))
        aside += u'-' + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (QFile::rename(path, aside))
        qCWarning(lcTarvik).noquote() << "the preferences in" << path << "could not be read; kept as" << aside;
    else
        qCWarning(lcTarvik).noquote() << "the preferences in" << path << "could not be read nor set aside";
    Notices::post(
        QCoreApplication::translate("PreferenceStore", "The saved settings could not be read and were set aside"));
    return values;
}

void PreferenceStore::ensureLoaded()
{
    if (m_loaded)
        return;
    const QString path = AppPaths::filePath(QStringLiteral("preferences.ini"));
    m_values = read(path);
    // QSettings keeps the mode of the file it rewrites (also when a damaged
    // one was set aside just now).
    AppPaths::ensurePrivateFile(path);
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("preferences"));
    m_writer = new SettingsWriter(path);
    m_writer->moveToThread(m_thread.get());
    m_thread->start();
    m_loaded = true;
}

QVariant PreferenceStore::value(const QString &key)
{
    ensureLoaded();
    return m_values.value(key);
}

void PreferenceStore::setValue(const QString &key, const QString &value)
{
    ensureLoaded();
    m_values.insert(key, value);
    QMetaObject::invokeMethod(
        m_writer, [w = m_writer, key, value] { w->set(key, value); }, Qt::QueuedConnection);
}

void PreferenceStore::remove(const QString &key)
{
    ensureLoaded();
    m_values.remove(key);
    QMetaObject::invokeMethod(
        m_writer, [w = m_writer, key] { w->remove(key); }, Qt::QueuedConnection);
}

void PreferenceStore::flush()
{
    if (!m_loaded)
        return;
    QMetaObject::invokeMethod(
        m_writer, [w = m_writer] { w->sync(); }, Qt::BlockingQueuedConnection);
}

void PreferenceStore::reset()
{
    if (!m_loaded)
        return;
    flush();
    m_thread->quit();
    m_thread->wait();
    // The thread's event loop is over: a deleteLater would never run.
    delete m_writer;
    m_writer = nullptr;
    m_thread.reset();
    m_values.clear();
    m_loaded = false;
}

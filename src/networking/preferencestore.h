// The in-memory copy of the ordinary preferences (every key but "token" and
// "password"), loaded from an ini file in the data directory on first use and
// written back to disk in the background after every change.
#pragma once
#include <QHash>
#include <QString>
#include <QThread>
#include <QVariant>
#include <memory>

class SettingsWriter;

class PreferenceStore
{
public:
    static PreferenceStore &instance();

    // A file that cannot be read is set aside as "preferences.ini.damaged"
    // (the cashier is told) and the store starts empty.
    [[nodiscard]] QVariant value(const QString &key);
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);

    // Blocks until every change so far is on disk (tests, shutdown).
    void flush();
    // Forgets the in-memory copy; the next use loads the file of the current
    // data directory again (tests).
    void reset();

    ~PreferenceStore();

private:
    PreferenceStore() = default;
    void ensureLoaded();
    static QHash<QString, QVariant> read(const QString &path);

    bool m_loaded = false;
    QHash<QString, QVariant> m_values;
    std::unique_ptr<QThread> m_thread;
    SettingsWriter *m_writer = nullptr;
};

#include "queuerowdeleter.h"
#include "tilljournal.h"
#include "networking/apppaths.h"
#include "utils/errors.h"

#include <sqlite3.h>

QueueRowDeleter::~QueueRowDeleter()
{
    for (sqlite3_stmt *statement : {m_begin, m_delete, m_markSent, m_commit})
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

void QueueRowDeleter::open()
{
    const QByteArray path = AppPaths::filePath(QStringLiteral("demodb")).toUtf8();
    // The queue exists by now: a missing file is an error, not a new database.
    if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot open the database"));
    sqlite3_busy_timeout(m_db, 0);
    sqlite3_wal_autocheckpoint(m_db, 0);
    const auto prepare = [this](const char *sql, sqlite3_stmt **statement) {
        return sqlite3_prepare_v2(m_db, sql, -1, statement, nullptr) == SQLITE_OK;
    };
    if (sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK
        || !prepare("BEGIN IMMEDIATE", &m_begin)
        || !prepare("DELETE FROM tbl_datalist WHERE tbl_datalist_id = ?", &m_delete)
        || !prepare(TillJournal::kMarkSent, &m_markSent) || !prepare("COMMIT", &m_commit))
        fail(QStringLiteral("cannot prepare the queue deletion"));
}

bool QueueRowDeleter::run(sqlite3_stmt *statement, const QString &what)
{
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (result == SQLITE_DONE)
        return true;
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
        return false;
    fail(what);
}

std::optional<int> QueueRowDeleter::tryRemove(qint64 id, const QString &key)
{
    if (!m_db)
        open();
    if (!run(m_begin, QStringLiteral("cannot begin deleting queue row %1").arg(id)))
        return std::nullopt;
    const QByteArray keyText = key.toUtf8();
    sqlite3_bind_int64(m_delete, 1, id);
    sqlite3_bind_text(m_markSent, 1, keyText.constData(), int(keyText.size()), SQLITE_TRANSIENT);
    // The write lock is held: neither step can be busy. A failure closes
    // the connection, which rolls the transaction back.
    run(m_delete, QStringLiteral("cannot delete queue row %1").arg(id));
    const int deleted = sqlite3_changes(m_db);
    run(m_markSent, QStringLiteral("cannot mark the order of queue row %1 sent").arg(id));
    if (!run(m_commit, QStringLiteral("cannot commit the deletion of queue row %1").arg(id)))
        fail(QStringLiteral("cannot commit the deletion of queue row %1").arg(id));
    return deleted;
}

void QueueRowDeleter::fail(const QString &what)
{
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    for (sqlite3_stmt **statement : {&m_begin, &m_delete, &m_markSent, &m_commit}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
    throw DatabaseError(QStringLiteral("%1 (%2): %3").arg(what, AppPaths::filePath(QStringLiteral("demodb")), detail));
}

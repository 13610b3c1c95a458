/*
 * Deletes single queue rows through a private SQLite connection that tryRemove opens when it has
 * none. A failure other than a held lock goes through fail, which drops the connection before it
 * throws, so the next tryRemove starts afresh.
 */
#include "queuerowdeleter.h"
#include "networking/apppaths.h"
#include "utils/errors.h"

#include <sqlite3.h>

QueueRowDeleter::~QueueRowDeleter()
{
    sqlite3_finalize(m_delete);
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
    if (sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(m_db, "DELETE FROM tbl_datalist WHERE tbl_datalist_id = ?", -1, &m_delete, nullptr)
            != SQLITE_OK)
        fail(QStringLiteral("cannot prepare the queue deletion"));
}

std::optional<int> QueueRowDeleter::tryRemove(qint64 id)
{
    if (!m_db)
        open();
    // A statement that has been stepped takes new bindings only after a reset.
    sqlite3_reset(m_delete);
    sqlite3_bind_int64(m_delete, 1, id);
    const int result = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    if (result == SQLITE_DONE)
        return sqlite3_changes(m_db);
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
        return std::nullopt;
    fail(QStringLiteral("cannot delete queue row %1").arg(id));
}

void QueueRowDeleter::fail(const QString &what)
{
    // The message belongs to the connection, so it is copied before closing. A null handle means
    // SQLite could not allocate one.
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    sqlite3_finalize(m_delete);
    sqlite3_close(m_db);
    // Null pointers make the destructor's calls do nothing and send tryRemove back to open().
    m_delete = nullptr;
    m_db = nullptr;
    throw DatabaseError(QStringLiteral("%1 (%2): %3").arg(what, AppPaths::filePath(QStringLiteral("demodb")), detail));
}

// Deletes rows of the offline order queue on the calling thread, for the
// synchronisation pass: one order after another, each row must be gone
// before the next order is sent, and a round trip to the database thread
// per order costs many times the deletion itself.
//
// It holds a connection of its own to "demodb" (opened on first use) with a
// prepared DELETE, and the UPDATE that marks the order sent in the till's
// journal (TillJournal::kMarkSent) in the same transaction; the journal's
// tables exist before a pass opens it. The connection commits without waiting for the disk
// (synchronous=NORMAL: a deletion survives an application crash, a power
// cut may undo it), never waits for a lock (busy timeout 0) and never runs a
// WAL checkpoint (the database thread does). When the database is busy,
// tryRemove answers nothing and the caller hands the deletion to the
// database thread instead.
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class QueueRowDeleter
{
public:
    QueueRowDeleter() = default;
    ~QueueRowDeleter();
    QueueRowDeleter(const QueueRowDeleter &) = delete;
    QueueRowDeleter &operator=(const QueueRowDeleter &) = delete;

    // Deletes the row with 'id' and marks the order 'key' sent in the till's
    // journal, in one transaction. The number of rows deleted (0 or 1), or
    // nothing when the database is locked by another writer. Throws
    // DatabaseError for any other failure.
    std::optional<int> tryRemove(qint64 id, const QString &key);

private:
    void open();
    // Runs a statement of no result; false when the database is busy.
    bool run(sqlite3_stmt *statement, const QString &what);
    [[noreturn]] void fail(const QString &what);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_delete = nullptr;
    sqlite3_stmt *m_markSent = nullptr;
    sqlite3_stmt *m_commit = nullptr;
};

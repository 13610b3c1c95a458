// Shared by placement and synchronisation of the offline order queue.
//
// A queued order is a row of tbl_datalist (column "key") and its document in
// the order document store under that key. Placement stores the document
// first and then, in one transaction, writes the row and empties the cart;
// passes delete the row first and drop documents later. So a row always has
// its document, and a crash leaves at worst a document without a row, which
// the next compaction drops.
#pragma once
#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

class AsyncLock;

namespace OrderQueue {

inline const QString kTable = QStringLiteral("tbl_datalist");

// Held by passes, "remove all" and the retry or removal of a set-aside
// order, so that they run one at a time, in the order they were asked for.
AsyncLock &lock();

// Keys of documents stored by a placement that has not written its row yet;
// compaction keeps them.
QSet<QString> &pendingKeys();

// Creates the queue table when it is missing. When it was missing while the
// document store holds orders (the table was lost, not the orders), each
// stored order gets its queue row back, in store order, so it is sent.
// Throws a DatabaseError when the table exists with other columns.
QCoro::Task<> ensureTable();
// Throws a DatabaseError unless the queue table exists with its columns:
// documents are dropped only against a queue that can be read.
QCoro::Task<> checkTable();

// Where the last synchronisation pass spent its time: reading the queue,
// the probe, the session and the documents (set-up); waiting for the
// backend (posts); deleting the rows of sent orders (deletions); syncing
// and compacting (end).
struct PassTimes
{
    double setUpMs = 0;
    double postsMs = 0;
    double deletionsMs = 0;
    double endMs = 0;
};
PassTimes &lastPassTimes();

} // namespace OrderQueue

// The key of an order that is being placed, kept until the order is accepted
// or queued, so that every attempt at the same order carries the same
// "Idempotency-Key" and a backend that honours it creates the order once.
//
// The key is a queue key (QueueKey::next) made at the order's first attempt;
// when the order is queued it becomes its queue key, so the sends from the
// queue carry the key of the online attempts. It is stored in the database
// (table tbl_orderkey, at most one row) with a fingerprint of what is being
// placed: the cart's lines by their row ids (never reused: a line removed
// and added again is a new line) and the bytes of the order document, which
// hold every cart and payment value the order is made of. A placement whose
// fingerprint is the stored one takes the stored key, also after a restart;
// any other placement gets a fresh key, which replaces the stored one when
// it is sent. The key is written (and on the disk) before the order is sent,
// in the transaction that also marks the order as without an answer yet
// (UnresolvedOrder), and both are dropped in the same transaction that
// empties the cart.
#pragma once
#include "database/row.h"
#include "database/tilljournal.h"
#include "ordermodel.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace PendingOrderKey {

inline const QString kTable = QStringLiteral("tbl_orderkey");

// The key for placing 'document' from the cart as it stands: the stored key
// when the fingerprint is the stored one, otherwise a fresh key (stored only
// once it is sent). Writes nothing.
QCoro::Task<QString> forPlacement(QByteArray document);

// Just before the POST: stores the attempt's key with the fingerprint and
// marks the attempt as without an answer, in one synced transaction.
QCoro::Task<> beforeSending(OrderAttempt attempt);

// The order was accepted: records it in the till's journal as placed,
// empties the cart and drops the key and the mark, in one transaction.
// Answers the order's receipt number.
QCoro::Task<qint64> emptyCart(JournalOrder order);

// The order is queued: inserts its queue row into 'table', records it in the
// journal as queued, empties the cart and drops the key and the mark, in one
// transaction, so the order is either in the queue and the journal or still
// in the cart with its key. Answers the order's receipt number.
QCoro::Task<qint64> queueAndEmptyCart(Row row, QString table, JournalOrder order);

// An accepted order whose cart could not be emptied: its journal row, and
// the mark of an order without an answer dropped, so the journal holds
// every order the cashier was told about. Answers its receipt number.
QCoro::Task<qint64> recordPlaced(JournalOrder order);

} // namespace PendingOrderKey

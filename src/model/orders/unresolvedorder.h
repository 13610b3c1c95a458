// An order whose placement got no answer: the POST may or may not have
// reached the backend. It is kept in the database (table tbl_unresolved, at
// most one row, beside the pending key of tbl_orderkey) from just before
// the POST leaves until the order is settled:
//
//   - accepted (the cart is emptied) or queued (its queue row is written):
//     dropped in the same transaction that empties the cart;
//   - refused by an answer: dropped, the order was not placed;
//   - no answer (a lost connection, a bound that ran out, a 5xx): kept, and
//     the cart stays locked, across a logout, a restart or a crash, until
//     the cashier sends it again ("Retry"), queues it ("Queue Order") or
//     says it was not placed ("Not placed: sell again").
//
// Written before the POST, the row also covers a crash while the POST is
// under way: the next start finds the order without an answer.
//
// The row holds the order's key, the document's bytes as they were sent,
// the payment details the document was made of (JSON) and the local time
// it was written. "SELECT COUNT(*) FROM tbl_unresolved" counts the orders
// without an answer (0 or 1; the table is missing until the first online
// placement).
#pragma once
#include "ordermodel.h"

#include <QCoro/QCoroTask>
#include <optional>

class SqlConnection;

namespace UnresolvedOrder {

inline const QString kTable = QStringLiteral("tbl_unresolved");

// Inside a transaction of the caller: replaces the row with 'attempt'.
void write(SqlConnection &c, const OrderAttempt &attempt);
// Inside a transaction of the caller: drops the row (no table, no row).
void drop(SqlConnection &c);

// The order without an answer, with the cart's lines as they stand; nothing
// when there is none.
QCoro::Task<std::optional<OrderAttempt>> load();
// The order was refused, or the cashier says it was not placed.
QCoro::Task<> forget();

// The payment details as stored in the row, and back.
[[nodiscard]] QByteArray encode(const PaymentDetails &payment);
[[nodiscard]] PaymentDetails decode(const QByteArray &text);

} // namespace UnresolvedOrder

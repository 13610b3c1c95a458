// The till's journal: every order this till placed or queued, written in the
// transaction that empties the cart, with the receipt number it takes and
// the shift it belongs to; its cash movements; its shifts. These are the
// till's own records: nothing of them is sent to the backend, and the order
// documents and the queue stay as they are.
//
// It sits below the orders so that placement, the queue pass and the refused
// orders change an order's row in their own transactions; the shifts, the
// cash movements and the reports that read it belong to the till (model/till).
//
// Tables (made on first use, once per connection; the schema version is
// unchanged, and a file that never recorded an order keeps its tables):
//  - tbl_journal: one row per order; its state changes, the row is never
//    deleted. Amounts are whole cents, each rounded as the receipt prints it.
//    Receipt numbers run per till name, 1, 2, 3 …, unique.
//  - tbl_journalcash: cash in, cash out and drawer openings with no sale.
//  - tbl_shift: the till's shifts; at most one open per till. A shift opens
//    with "Open Shift", or by itself (float 0) with the first entry after a
//    close. A close gives it the till's next Z number and the report.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

class SqlConnection;

// One order as the till took it. Amounts in cents.
struct JournalOrder
{
    QString till;
    QString key; // the order's key (its Idempotency-Key, its queue key)
    QDateTime at;
    QString cashier;
    QString payType;   // the document's word: "Cash", "Card", "Cash & card", "Delivery company"
    QString company;   // the delivery company's name, for "Delivery company"
    QString orderType; // "Dine in", "Delivery", "Take away"
    qint64 cashReceived = 0;
    qint64 change = 0;
    qint64 card = 0;
    qint64 subtotal = 0;
    qint64 vat = 0;
    qint64 discount = 0;
    qint64 total = 0;
    QByteArray lines; // JSON: the cart lines, without any card data
};

namespace TillJournal {

// The states of an order's row, as stored.
namespace State {
inline const QString placed = QStringLiteral("placed");     // the backend accepted it
inline const QString queued = QStringLiteral("queued");     // waits in the offline queue
inline const QString setAside = QStringLiteral("setaside"); // the backend refused it; kept aside
inline const QString sent = QStringLiteral("sent");         // queued, accepted later
inline const QString removed = QStringLiteral("removed");   // "Remove" or "Remove All Orders"
} // namespace State

// Makes the tables and indexes that are missing (once per connection).
// Every operation here calls it; readers of the journal call it too.
void ensureTables(SqlConnection &c);

// Inside the caller's transaction: the id of the till's open shift, opened
// now (float 0, by 'cashier') when none is.
qint64 openShift(SqlConnection &c, const QString &till, const QString &cashier, const QDateTime &at);

// Inside the caller's transaction: the order's row in 'state', in the till's
// open shift, with the till's next receipt number, which it answers. An
// order whose key has a row already keeps that row and its number.
qint64 record(SqlConnection &c, const JournalOrder &order, const QString &state);

// The row of the order with 'key' goes from one of 'from' to 'to', by whom
// and when (kept for a removal); answers whether it changed.
bool setState(SqlConnection &c, const QString &key, const QStringList &from, const QString &to, const QString &by = {},
              const QDateTime &at = {});

// The queue pass marks a sent order on a connection of its own, in the
// transaction that deletes its queue row: this statement, bound with the key.
inline constexpr const char *kMarkSent =
    "UPDATE tbl_journal SET journal_state = 'sent' WHERE journal_key = ? AND journal_state = 'queued'";

// The time as stored: local time with its offset, to the millisecond.
[[nodiscard]] QString timeText(const QDateTime &at);

// "Receipt: <till> 000123" without the label: the till and its number.
[[nodiscard]] QString receiptLabel(const QString &till, qint64 number);

} // namespace TillJournal

// The completed orders as the backend sends them and as the local cache holds
// them: decoding the backend's answer into Order records and cache rows, the
// column declarations of tbl_order and tbl_orderproduct, and reading cache
// rows back into records. Pure functions; OrderModel does the I/O.
#pragma once
#include "order.h"
#include "database/row.h"
#include "database/rowbatch.h"
#include "database/table.h"
#include "utils/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace CompletedOrders {

inline const QString kOrderTable = QStringLiteral("tbl_order");
inline const QString kLineTable = QStringLiteral("tbl_orderproduct");

// Column declarations, in order (the key column is added by createTable).
inline constexpr int kOrderColumnCount = 11;
inline constexpr int kLineColumnCount = 8;
[[nodiscard]] QList<Table> orderColumns();
[[nodiscard]] QList<Table> lineColumns();

// The names of the columns, in their order: the values of a row of
// Download's batches.
[[nodiscard]] QStringList orderColumnNames();
[[nodiscard]] QStringList lineColumnNames();

// What one download gives: the orders in the answer's order, and the rows to
// cache for them.
struct Download
{
    bool isArray = false;                  // false: the body was no JSON array; nothing else is set
    QList<Order> orders;                   // every order decoded before 'error'
    RowBatch orderRows{kOrderColumnCount}; // tbl_order rows the table accepts (see below)
    RowBatch lineRows{kLineColumnCount};   // tbl_orderproduct rows of the decoded orders
    QString error;                         // why decoding stopped early, or empty
    int refusedOrderRows = 0;              // orders left out of tbl_order (null in a NOT NULL column)
};

// Decodes an answer body, as a stream (simdjson on-demand). Never throws
// but what 'afterOrder' throws: a body that is not JSON or not an array
// gives isArray false, wherever the fault is; a value of the wrong kind
// stops decoding at its order, whose lines are then left out as well (the
// rest of the body is still read for a fault). An order with a null in one
// of the NOT NULL columns of tbl_order is answered and its lines cached, but
// its order row is left out, as SQLite would refuse it.
// 'afterOrder' sees the download after each order read whole; it may take
// the rows out of its batches (to store them while the rest is read). The
// orders and rows it was shown before a fault that gives isArray false are
// to be thrown away.
[[nodiscard]] Download decode(const QByteArray &body, const std::function<void(Download &)> &afterOrder = {});

// Cache rows back to records. Throws FormatError when a productId, quantity
// or ticket_no holds text that is not an integer; a missing (NULL) value
// reads as missing.
[[nodiscard]] OrderProduct lineFromCache(const RowMap &row);
[[nodiscard]] Order orderFromCache(const RowMap &row, QList<OrderProduct> lines);

// Text form of a cached value: numbers in decimal (10, 12.5), "null" for NULL.
[[nodiscard]] QString cachedText(const QVariant &value);

} // namespace CompletedOrders

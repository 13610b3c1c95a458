// The receipts that did not print, kept on the disk until they are printed
// or dismissed: a restart (or a crash) between the printer's failure and
// "Print Again" loses none. Each is kept as the bytes it prints as (without
// the drawer pulse, which travels beside a receipt), so a receipt printed
// again is the one that failed, byte for byte.
//
// Table tbl_keptreceipt, made when the first receipt is kept (a data folder
// that never kept one has none; reading it then finds nothing). Every write
// is one synced commit of the database thread's connection.
#pragma once
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>

namespace KeptReceipts {

struct Kept
{
    qint64 id = 0; // the order in which they were kept
    QByteArray bytes;
};

// Every kept receipt, oldest first.
QCoro::Task<QList<Kept>> load();
// Keeps 'bytes'; on the disk when this answers. Answers its id.
QCoro::Task<qint64> keep(QByteArray bytes);
// Drops the receipts 'ids' (printed, or dismissed by the cashier).
QCoro::Task<> remove(QList<qint64> ids);

} // namespace KeptReceipts

// Replaces the rows of tbl_product with the products of a downloaded answer.
// Decoding (on a worker thread) and storing (on the database thread, in one
// transaction) overlap: rows go to the database in chunks as they are
// decoded. Nothing is committed before the whole answer has decoded; a
// product of the wrong shape rolls the transaction back, so the stored
// catalogue is either the new one, whole, or the previous one, untouched.
#pragma once
#include "database/databasehelper.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

namespace ProductStore {

// 'alongside': other tables (the groups) replaced in the same transaction,
// after the products. Throws the decoding error (JsonError, FormatError) or
// a DatabaseError.
QCoro::Task<> replaceAll(QByteArray body, QList<DatabaseHelper::TableRows> alongside = {});

} // namespace ProductStore

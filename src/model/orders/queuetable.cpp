#include "database/databasehelper.h"
#include "database/dbthread.h"
#include "database/modeltodb.h"
#include "orderqueue.h"
#include "orderstore.h"
#include "utils/errors.h"
#include "utils/log.h"

namespace {

const QString kKey = QStringLiteral("key");

QString idColumn()
{
    return OrderQueue::kTable + QStringLiteral("_id");
}

// The queue table's one column. (Initializer lists stay out of coroutines:
// GCC 12 destroys their elements twice there.)
QList<Table> queueColumns()
{
    return {Table{kKey, ModelToDB::checkdataType(QStringLiteral("String")), QStringLiteral(" NULL")}};
}

void requireColumns(const QStringList &columns)
{
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("the order queue table %1 is missing").arg(OrderQueue::kTable),
                            StorageError::Cause::Damaged);
    if (!columns.contains(idColumn()) || !columns.contains(kKey))
        throw DatabaseError(QStringLiteral("the order queue table %1 has other columns (%2); its orders are kept")
                                .arg(OrderQueue::kTable, columns.join(u", ").left(200)),
                            StorageError::Cause::Damaged);
}

// Gives every stored document that belongs to no running placement a
// queue row again.
QCoro::Task<> restoreRows()
{
    const QStringList stored = co_await OrderStore::instance().keys();
    int restored = 0;
    for (const QString &key : stored) {
        if (OrderQueue::pendingKeys().contains(key))
            continue;
        Row row;
        row.append({kKey, key});
        co_await DatabaseHelper::instance().insertTable(row, OrderQueue::kTable);
        ++restored;
    }
    if (restored > 0)
        qCWarning(lcTarvik) << "the order queue table was missing:" << restored << "stored orders were queued again";
}

} // namespace

namespace OrderQueue {

QCoro::Task<> ensureTable()
{
    DatabaseHelper &db = DatabaseHelper::instance();
    const QStringList columns = co_await db.tableColumns(kTable);
    if (!columns.isEmpty()) {
        requireColumns(columns);
        co_return;
    }
    // Created here rather than with createTable, which answers only yes or
    // no: the cashier is told why an order could not be queued.
    const QList<Table> declared = queueColumns();
    const auto create = [declared](SqlConnection &c) {
        c.exec(DatabaseHelper::createTableStatement(kTable, declared));
    };
    co_await DbCall<void>(create);
    co_await restoreRows();
}

QCoro::Task<> checkTable()
{
    const QStringList columns = co_await DatabaseHelper::instance().tableColumns(kTable);
    requireColumns(columns);
}

} // namespace OrderQueue

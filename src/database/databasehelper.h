// The only access to the local SQLite database "demodb". Every operation runs
// its statement on the database thread, in call order, and completes on the
// calling thread. Errors are thrown to the caller (createTable excepted).
//
// Cart rows are addressed by product id and category together: a combo and a
// product that share an id are different lines.
#pragma once
#include "cartproduct.h"
#include "groups.h"
#include "products.h"
#include "row.h"
#include "table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class SqlConnection;

class DatabaseHelper
{
public:
    static DatabaseHelper &instance();

    // Opens the database on first use (creating it with its fixed tables).
    QCoro::Task<> database();

    // tbl_cart
    QCoro::Task<qint64> insertCart(Row row);
    QCoro::Task<int> updateCart(Row row, qint64 productId, std::optional<QString> category);
    QCoro::Task<int> deleteCart(qint64 productId, std::optional<QString> category);
    QCoro::Task<QList<CartProduct>> queryCart();
    QCoro::Task<> truncateCart();

    // tbl_product
    QCoro::Task<qint64> insertProduct(Row row);
    QCoro::Task<QList<Products>> queryAllProduct();
    QCoro::Task<> truncateProduct();

    // tbl_group
    QCoro::Task<qint64> insertGroup(Row row);
    QCoro::Task<QList<Groups>> queryAllGroups();
    QCoro::Task<> truncateGroup();

    // Tables declared at run time.
    QCoro::Task<bool> createTable(QString name, QList<Table> columns);
    QCoro::Task<qint64> insertTable(Row row, QString table);
    QCoro::Task<QList<RowMap>> queryAllTableData(QString table);
    QCoro::Task<QList<RowMap>> queryAllTableWhereData(QVariant orderId);
    QCoro::Task<int> deleteTableData(qint64 key);
    QCoro::Task<> truncateTable(QString table);
    // The column names of a table, in order; empty when there is no such table.
    QCoro::Task<QStringList> tableColumns(QString table);

    // The offline order queue.
    // deleteTableData committed without waiting for the disk: it survives an
    // application crash; a power cut may undo it. With 'sentKey', the order
    // of that key is marked sent in the till's journal, in the same commit.
    QCoro::Task<int> deleteTableDataUnsynced(qint64 key, QString sentKey = {});
    // Makes every committed change durable (a WAL checkpoint, which syncs);
    // false when the checkpoint could not finish (a reader held it back), and
    // the changes of unsynced commits may still be undone by a power cut.
    QCoro::Task<bool> syncToDisk();

    // Replaces all rows of each named table with the given rows, in one
    // transaction with one prepared statement per table. On failure nothing
    // changes.
    struct TableRows
    {
        QString table;
        QList<Row> rows;
    };
    QCoro::Task<> replaceRows(QList<TableRows> tables);
    // The same step on the database thread, inside a transaction of the caller's.
    static void replaceIn(SqlConnection &c, const QList<TableRows> &tables);
    QCoro::Task<qint64> countRows(QString table);

    // Closes the connection so the next use opens the database of the current
    // data directory (tests).
    void closeForTesting();

    // The CREATE TABLE statement for a table declared at run time.
    [[nodiscard]] static QString createTableStatement(const QString &name, const QList<Table> &columns);
    // Record from a tbl_cart / tbl_product / tbl_group row.
    [[nodiscard]] static CartProduct cartProductFrom(const RowMap &row);
    [[nodiscard]] static Products productFrom(const RowMap &row);
    [[nodiscard]] static Products productFrom(const QVariant &id, const QVariant &name, const QVariant &code,
                                              const QVariant &price, const QVariant &category, const QVariant &image,
                                              const QVariant &vat);
    [[nodiscard]] static Groups groupFrom(const RowMap &row);

private:
    DatabaseHelper() = default;
};

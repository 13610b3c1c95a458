// The one connection to "demodb", used only on the database thread. It is
// opened on first use (creating the file and its three fixed tables when the
// file is new) and kept until the process ends.
#pragma once
#include "row.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class SqlConnection
{
public:
    static constexpr int kSchemaVersion = 1;

    // The open database; opens it on first use. Throws DatabaseError when the
    // file cannot be opened or is not a database; the next call tries again.
    QSqlDatabase &database();
    void close();

    QSqlQuery exec(const QString &sql, const QVariantList &binds = {});
    qint64 insert(const QString &table, const Row &row);
    int update(const QString &table, const Row &row, const QString &where, const QVariantList &whereBinds);
    int remove(const QString &table, const QString &where, const QVariantList &binds);
    QList<RowMap> select(const QString &sql, const QVariantList &binds = {});
    // Inserts rows that all have the columns of the first row (in any order)
    // with one prepared statement. Call inside transaction().
    void insertMany(const QString &table, const QList<Row> &rows);

    // Runs 'work' inside BEGIN ... COMMIT; rolls back and rethrows on failure.
    template<typename F>
    auto transaction(F &&work)
    {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                exec(QStringLiteral("COMMIT"));
            } else {
                auto result = work();
                exec(QStringLiteral("COMMIT"));
                return result;
            }
        } catch (...) {
            QSqlQuery rollback(m_db);
            rollback.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

    // The indexes of tbl_product that the product grid reads by (category,
    // item code). A whole catalogue is stored faster without them, and they
    // are made again in one pass afterwards, in the same transaction.
    void createProductIndexes();
    void dropProductIndexes();

    // Table and column names come from code, never from input; anything but a
    // plain identifier is refused all the same.
    static QString identifier(const QString &name);

private:
    void open();
    void setDurability(const QString &path);
    void onCreate();
    void prepareProductReads();
    QSqlQuery prepared(const QString &sql, const QVariantList &binds);

    QSqlDatabase m_db;
};

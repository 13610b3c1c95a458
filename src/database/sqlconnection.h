// The one connection to "demodb", used only on the database thread. It is
// opened on first use (creating the file and its three fixed tables when the
// file is new) and kept until the process ends.
#pragma once
#include "productsearch.h"
#include "row.h"
#include "rowbatch.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <utility>

struct sqlite3_stmt;

// One result row of a kept read (SqlConnection::eachRow).
class NativeRow
{
public:
    explicit NativeRow(sqlite3_stmt *statement)
        : m_statement(statement)
    {
    }
    // The column's value as Qt SQL gives it: an integer as qint64, a real as
    // double, text as QString, a blob as QByteArray, NULL as a null QString.
    [[nodiscard]] QVariant value(int column) const;
    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] qint64 integer(int column) const;
    // The column as UTF-8 text (a number in its text form; NULL: empty),
    // valid until the next row.
    [[nodiscard]] QByteArrayView text(int column) const;

private:
    sqlite3_stmt *m_statement;
};

class SqlConnection
{
public:
    static constexpr int kSchemaVersion = 1;

    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // The open database; opens it on first use. Throws DatabaseError when the
    // file cannot be opened or is not a database; the next call tries again.
    QSqlDatabase &database();
    void close();

    QSqlQuery exec(const QString &sql, const QVariantList &binds = {});
    qint64 insert(const QString &table, const Row &row);
    int update(const QString &table, const Row &row, const QString &where, const QVariantList &whereBinds);
    int remove(const QString &table, const QString &where, const QVariantList &binds);
    QList<RowMap> select(const QString &sql, const QVariantList &binds = {});
    // A read that runs often (the product grid's windows): its statement is
    // prepared once and kept while the connection is open, and reset before
    // this returns, so no read stays open. 'each' gets every row.
    void eachRow(const QString &sql, const QVariantList &binds, const std::function<void(const NativeRow &)> &each);
    // Inserts rows that all have the columns of the first row (in any order)
    // with one prepared statement. Call inside transaction().
    void insertMany(const QString &table, const QList<Row> &rows);
    // Inserts the rows of 'batch', whose values are in the order of 'columns',
    // with one prepared statement; the texts are bound where they lie. Call
    // inside transaction().
    void insertMany(const QString &table, const QStringList &columns, const RowBatch &batch);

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
            // What was made inside it is gone with it.
            m_made.clear();
            throw;
        }
    }

    // The indexes of tbl_product that the product grid reads by (category,
    // item code). A whole catalogue is stored faster without them, and they
    // are made again in one pass afterwards, in the same transaction.
    void createProductIndexes();
    void dropProductIndexes();

    // Whether 'what' is used for the first time on this connection since it
    // opened or since a transaction rolled back (tables made on first use,
    // such as the till's journal); it is marked used, so the caller makes it
    // once per connection.
    bool firstUse(const QString &what) { return !std::exchange(m_made[what], true); }
    // A step that made 'what' failed: the next use tries again.
    void forget(const QString &what) { m_made.remove(what); }

    // The product search of this connection (database thread only).
    [[nodiscard]] ProductSearch &productSearch() { return m_productSearch; }

    // Table and column names come from code, never from input; anything but a
    // plain identifier is refused all the same.
    static QString identifier(const QString &name);

private:
    void open();
    void setDurability(const QString &path);
    void onCreate();
    void prepareProductReads();
    QSqlQuery prepared(const QString &sql, const QVariantList &binds);

    class KeptStatement;
    // The kept statement of 'sql', prepared on first use, with 'binds' bound.
    std::shared_ptr<KeptStatement> kept(const QString &sql, const QVariantList &binds);
    // Runs a kept write; answers the rows it changed.
    int change(const QString &sql, const QVariantList &binds);

    QSqlDatabase m_db;
    QHash<QString, std::shared_ptr<KeptStatement>> m_kept; // by statement text
    QHash<QString, bool> m_made;
    ProductSearch m_productSearch;
};

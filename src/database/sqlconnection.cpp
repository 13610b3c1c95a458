#include "sqlconnection.h"
#include "productsearch.h"
#include "networking/apppaths.h"
#include "utils/errors.h"
#include "utils/log.h"

#include <QFileInfo>
#include <cstring>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <sqlite3.h>
#include <QSqlError>
#include <QSqlRecord>

namespace {
const QString kConnectionName = QStringLiteral("tarvik-demodb");

// What an SQLite result code says about the file: full, damaged (including
// a table or column that is missing), or something else.
StorageError::Cause causeOf(int code, const QString &message)
{
    // The low byte is the primary code, so extended codes fall into their family:
    // SQLITE_CORRUPT_INDEX is 779, which gives 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return StorageError::Cause::DiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StorageError::Cause::Damaged;
    // SQLITE_ERROR is SQLite's general code, so only the message text tells a missing table or
    // column from, say, a syntax error.
    case SQLITE_ERROR:
        if (message.contains(u"no such table") || message.contains(u"no such column")
            || message.contains(u"has no column named"))
            return StorageError::Cause::Damaged;
        return StorageError::Cause::Other;
    default:
        return StorageError::Cause::Other;
    }
}

[[noreturn]] void fail(const QSqlError &error, const QString &sql)
{
    throw DatabaseError(QStringLiteral("%1 (statement: %2)").arg(error.text(), sql.left(120)),
                        causeOf(error.nativeErrorCode().toInt(), error.text()));
}
// Qt hands out the driver's handle as a QVariant holding a sqlite3*. The type name is checked
// first because constData() is an untyped pointer to the stored pointer, hence the extra
// dereference. The Qt connection keeps ownership: callers must not close the handle or use it
// after close().
sqlite3 *nativeHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("the database driver is not SQLite"));
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// One prepared statement of the SQLite library, finalized when it goes.
class NativeStatement
{
public:
    NativeStatement(sqlite3 *db, const QString &sql)
        : m_db(db)
        , m_sql(sql)
    {
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            failHere();
    }
    ~NativeStatement() { sqlite3_finalize(m_statement); }
    NativeStatement(const NativeStatement &) = delete;
    NativeStatement &operator=(const NativeStatement &) = delete;

    void bind(int index, const QVariant &value)
    {
        int result = SQLITE_OK;
        // This also catches the typed null that NativeRow::value returns for NULL, so such a value
        // is stored as NULL again.
        if (value.isNull()) {
            result = sqlite3_bind_null(m_statement, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                result = sqlite3_bind_int64(m_statement, index, value.toLongLong());
                break;
            case QMetaType::Double:
                result = sqlite3_bind_double(m_statement, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because this local
                // array is gone before the statement runs; the text below is copied for the same
                // reason.
                result = sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                result = sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (result != SQLITE_OK)
            failHere();
    }

    // A value of a batch; its text stays where it is until the row is stepped.
    void bind(int index, const RowBatch &batch, const RowBatch::Value &value)
    {
        int result = SQLITE_OK;
        switch (value.type) {
        case RowBatch::Value::Type::Null:
            result = sqlite3_bind_null(m_statement, index);
            break;
        case RowBatch::Value::Type::Integer:
            result = sqlite3_bind_int64(m_statement, index, value.integer);
            break;
        case RowBatch::Value::Type::Real:
            result = sqlite3_bind_double(m_statement, index, value.real);
            break;
        case RowBatch::Value::Type::Text: {
            const std::string_view text = batch.text(value);
            result = sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_STATIC);
            break;
        }
        }
        if (result != SQLITE_OK)
            failHere();
    }

    // The next result row of a read; false once there is none.
    bool next()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            failHere();
        return false;
    }

    // A reset alone keeps the bound values; clearing them releases the copies and makes a
    // parameter that the next run leaves out NULL.
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    [[nodiscard]] sqlite3_stmt *handle() const { return m_statement; }

    // Runs a write once and readies it for the next row. The bindings stay, so the caller has to
    // bind every parameter again, as insertMany does.
    void step()
    {
        const int result = sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        if (result != SQLITE_DONE)
            failHere();
    }

private:
    [[noreturn]] void failHere()
    {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        throw DatabaseError(QStringLiteral("%1 (statement: %2)").arg(message, m_sql.left(120)),
                            causeOf(sqlite3_extended_errcode(m_db), message));
    }

    sqlite3 *m_db;
    QString m_sql;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace

// A statement kept by the connection: the header's name for a NativeStatement.
class SqlConnection::KeptStatement : public NativeStatement
{
public:
    using NativeStatement::NativeStatement;
};

// Valid only while the statement stands on a row. The results are copies, so they outlast the next
// step.
QVariant NativeRow::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        // The size comes in bytes and fromUtf16 wants code units: "Tee" is 6 bytes, so 3.
        return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_text16(m_statement, column)),
                                  sqlite3_column_bytes16(m_statement, column) / 2);
    }
}

bool NativeRow::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 NativeRow::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArrayView NativeRow::text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

SqlConnection::SqlConnection() = default;
SqlConnection::~SqlConnection() = default;

QSqlDatabase &SqlConnection::database()
{
    if (!m_db.isOpen())
        open();
    return m_db;
}

void SqlConnection::open()
{
    const QString path = AppPaths::filePath(QStringLiteral("demodb"));
    // Asked before anything below can create the file; afterwards a new database could not be told
    // from an old one.
    const bool isNew = !QFileInfo::exists(path);
    // SQLite makes its -wal and -shm files with the mode of the database.
    AppPaths::ensurePrivateFile(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString error = db.lastError().text();
            // Qt wants no handle left on a connection that is removed. m_db was not touched, so
            // the next database() call tries again.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnectionName);
            throw DatabaseError(QStringLiteral("cannot open the database %1: %2").arg(path, error));
        }
        // Set before the steps below, because exec() goes through database(), which would
        // otherwise call open() again.
        m_db = db;
    }
    try {
        setDurability(path);
        auto version = exec(QStringLiteral("PRAGMA user_version"));
        // A file never set up reports version 0. Tables and version number are committed together,
        // so an interrupted first opening leaves 0 and is repeated.
        const int current = version.next() ? version.value(0).toInt() : 0;
        version.finish();
        if (current == 0)
            transaction([this] {
                onCreate();
                exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            });
        prepareProductReads();
        // A new file's name is on the disk only once its folder is synced:
        // without it a power cut can take the whole database, queue and all.
        if (isNew && !AppPaths::syncFolder(QFileInfo(path).absolutePath()))
            qCWarning(lcTarvik).noquote() << "cannot sync the folder of the new database" << path;
    } catch (const DatabaseError &e) {
        // Drops the half-prepared connection, so that database() does not hand it out and a later
        // call opens afresh. The queries of the try block are already destroyed here.
        close();
        throw DatabaseError(
            QStringLiteral("the database %1 cannot be used (unreadable or damaged?): %2").arg(path, e.message()),
            e.cause());
    }
}

// Every commit of this connection (orders, their keys, the cart) is synced
// before it returns: said here rather than left to how SQLite was built.
void SqlConnection::setDurability(const QString &path)
{
    auto journal = exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    const QString mode = journal.next() ? journal.value(0).toString() : QString();
    journal.finish();
    if (mode.compare(u"wal", Qt::CaseInsensitive) != 0)
        qCWarning(lcTarvik).noquote() << "the database" << path << "keeps its rollback journal (journal mode" << mode
                                      << "instead of WAL); commits stay synced";
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    auto synchronous = exec(QStringLiteral("PRAGMA synchronous"));
    // Read back in the same way: 2 is FULL and 3 is EXTRA, while 1 (NORMAL), 0 (OFF) or no answer
    // (-1) refuses the connection.
    const int level = synchronous.next() ? synchronous.value(0).toInt() : -1;
    synchronous.finish();
    if (level < 2)
        throw DatabaseError(QStringLiteral("the database does not sync its commits (synchronous=%1)").arg(level));
}

// The product grid reads windows of tbl_product by category and looks
// products up by item code; the indexes keep both quick at any catalogue
// size (a file of an earlier version gets them on its first opening; they
// change nothing for a version that does not use them). The product search
// hears of every row of tbl_product written through this connection.
void SqlConnection::prepareProductReads()
{
    sqlite3_update_hook(
        nativeHandle(m_db),
        [](void *self, int, const char *database, const char *table, sqlite3_int64) {
            if (std::strcmp(table, "tbl_product") == 0 && std::strcmp(database, "main") == 0)
                static_cast<SqlConnection *>(self)->m_productSearch.productsChanged();
        },
        this);
    // Without them the reads are slower, not wrong: a file where they cannot
    // be made (no tbl_product in it) still opens.
    try {
        createProductIndexes();
    } catch (const DatabaseError &e) {
        qCWarning(lcTarvik).noquote() << "product indexes not made:" << e.message();
    }
}

void SqlConnection::createProductIndexes()
{
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tbl_product_category ON tbl_product (product_category)"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tbl_product_code ON tbl_product (product_code)"));
}

// Statements in m_kept stay usable: SQLite compiles them again by itself when the schema has
// changed.
void SqlConnection::dropProductIndexes()
{
    exec(QStringLiteral("DROP INDEX IF EXISTS tbl_product_category"));
    exec(QStringLiteral("DROP INDEX IF EXISTS tbl_product_code"));
}

void SqlConnection::onCreate()
{
    exec(QStringLiteral("CREATE TABLE tbl_product (product_pk INTEGER PRIMARY KEY autoincrement, "
                        "product_id INTEGER NULL, product_code TEXT NULL, product_name TEXT NULL, "
                        "product_price DOUBLE NULL, product_image TEXT NULL, product_category TEXT NULL, "
                        "product_vat TEXT NULL, product_isactive INTEGER NULL)"));
    exec(QStringLiteral("CREATE TABLE tbl_cart (cart_id INTEGER PRIMARY KEY autoincrement, "
                        "cart_productid INTEGER NOT NULL, cart_productcode TEXT NULL, cart_productcat TEXT NULL, "
                        "cart_productname TEXT NOT NULL, cart_productprice DOUBLE NOT NULL, "
                        "cart_productimage TEXT NOT NULL, cart_productcount INTEGER NOT NULL, "
                        "cart_productTax TEXT NULL)"));
    exec(QStringLiteral("CREATE TABLE tbl_group (group_id INTEGER PRIMARY KEY autoincrement, "
                        "group_groupid INTEGER NULL, group_name TEXT NULL)"));
}

void SqlConnection::close()
{
    // Kept statements are finalized first: SQLite does not close a
    // connection that still has statements.
    m_kept.clear();
    m_made.clear();
    m_productSearch.clear();
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(kConnectionName);
}

// Names cannot be bound, so they are written into the statement and checked here. A dot or a
// leading digit is refused, so "main.tbl_cart" does not pass.
QString SqlConnection::identifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw DatabaseError(QStringLiteral("not a valid table or column name: \"%1\"").arg(name.left(40)));
    return name;
}

QSqlQuery SqlConnection::prepared(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError(), sql);
    for (const QVariant &value : binds)
        query.addBindValue(value);
    return query;
}

QSqlQuery SqlConnection::exec(const QString &sql, const QVariantList &binds)
{
    if (binds.isEmpty()) {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (!query.exec(sql))
            fail(query.lastError(), sql);
        return query;
    }
    QSqlQuery query = prepared(sql, binds);
    if (!query.exec())
        fail(query.lastError(), sql);
    return query;
}

qint64 SqlConnection::insert(const QString &table, const Row &row)
{
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const auto &[column, value] : row) {
        columns << identifier(column);
        marks << QStringLiteral("?");
        values << value;
    }
    // A row without columns needs its own form, since empty column and value lists are not valid
    // SQL.
    const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(identifier(table))
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(identifier(table), columns.join(u", "), marks.join(u", "));
    change(sql, values);
    // This is the key of the connection's latest insert, so nothing may be inserted in between.
    // Inserts made by a trigger no longer show here once the trigger has ended.
    return sqlite3_last_insert_rowid(nativeHandle(m_db));
}

int SqlConnection::update(const QString &table, const Row &row, const QString &where, const QVariantList &whereBinds)
{
    QStringList assignments;
    QVariantList values;
    for (const auto &[column, value] : row) {
        assignments << identifier(column) + QStringLiteral(" = ?");
        values << value;
    }
    // SET comes before WHERE, so its values are bound first: setting two columns for one key binds
    // three values, the key last.
    values += whereBinds;
    // The three parts are filled in one pass, so a %1 inside 'where' stays as written.
    return change(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(identifier(table), assignments.join(u", "), where),
                  values);
}

int SqlConnection::remove(const QString &table, const QString &where, const QVariantList &binds)
{
    return change(QStringLiteral("DELETE FROM %1 WHERE %2").arg(identifier(table), where), binds);
}

QList<RowMap> SqlConnection::select(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = exec(sql, binds);
    QList<RowMap> rows;
    const QSqlRecord record = query.record();
    while (query.next()) {
        RowMap row;
        // Columns of the same name share one entry and the last one wins, so joined reads need
        // aliases.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

// The exact text is the key, and an entry stays until close(): values belong in 'binds', or each
// new value would prepare and keep another statement. A failed preparation throws before anything
// is stored. Callers must reset the statement when done, and a callback of eachRow must not run
// the same text again, since SQLite refuses to bind a statement that is still running.
std::shared_ptr<SqlConnection::KeptStatement> SqlConnection::kept(const QString &sql, const QVariantList &binds)
{
    std::shared_ptr<KeptStatement> statement = m_kept.value(sql);
    if (!statement) {
        statement = std::make_shared<KeptStatement>(nativeHandle(database()), sql);
        m_kept.insert(sql, statement);
    }
    for (qsizetype i = 0; i < binds.size(); ++i)
        statement->bind(int(i) + 1, binds[i]);
    return statement;
}

void SqlConnection::eachRow(const QString &sql, const QVariantList &binds,
                            const std::function<void(const NativeRow &)> &each)
{
    const std::shared_ptr<KeptStatement> statement = kept(sql, binds);
    // Resets when 'each' or next() throws too; a statement left standing on a row would hold its
    // read open and refuse new bindings.
    const auto reset = qScopeGuard([&statement] { statement->reset(); });
    const NativeRow row(statement->handle());
    while (statement->next())
        each(row);
}

int SqlConnection::change(const QString &sql, const QVariantList &binds)
{
    const std::shared_ptr<KeptStatement> statement = kept(sql, binds);
    const auto reset = qScopeGuard([&statement] { statement->reset(); });
    while (statement->next()) {
    }
    // Counts the rows changed by the statement itself, not those changed by triggers. Only an
    // insert, update or delete sets this number; after another statement it would still be that of
    // an earlier write.
    return sqlite3_changes(nativeHandle(m_db));
}

void SqlConnection::insertMany(const QString &table, const QStringList &columns, const RowBatch &batch)
{
    if (batch.isEmpty())
        return;
    if (columns.size() != batch.columns())
        throw DatabaseError(QStringLiteral("rows for %1 differ in their columns").arg(table));
    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        names << identifier(column);
        marks << QStringLiteral("?");
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(identifier(table), names.join(u", "), marks.join(u", "));
    NativeStatement statement(nativeHandle(database()), sql);
    for (qsizetype row = 0; row < batch.rows(); ++row) {
        for (int column = 0; column < batch.columns(); ++column)
            statement.bind(column + 1, batch, batch.value(row, column));
        statement.step();
    }
}

void SqlConnection::insertMany(const QString &table, const QList<Row> &rows)
{
    if (rows.isEmpty())
        return;
    QStringList columns;
    QStringList marks;
    for (const auto &column : rows.constFirst()) {
        columns << identifier(column.first);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(identifier(table), columns.join(u", "), marks.join(u", "));
    // Bulk writes go straight to SQLite's prepared statement: Qt SQL's
    // binding costs more than the insert itself for tens of thousands of rows.
    NativeStatement statement(nativeHandle(database()), sql);
    for (const Row &row : rows) {
        // Each value goes to its column by name; a row with other columns
        // than the first one fails the batch instead of shifting values.
        if (row.size() != columns.size())
            throw DatabaseError(QStringLiteral("rows for %1 differ in their columns").arg(table));
        QList<bool> bound(columns.size(), false);
        for (qsizetype i = 0; i < row.size(); ++i) {
            const auto &[column, value] = row[i];
            // The same position is tried first, then the name is searched. If the first row is
            // (code, name), a later row (name, code) finds its name at position 1 and binds it to
            // parameter 2.
            const qsizetype position = column == columns[i] ? i : columns.indexOf(column);
            // Equal sizes with no unknown and no repeated column mean that every parameter is
            // bound anew, so no value of the previous row is carried over.
            if (position < 0 || bound[position])
                throw DatabaseError(
                    QStringLiteral("rows for %1 differ in their columns (%2)").arg(table, column.left(40)));
            bound[position] = true;
            statement.bind(int(position) + 1, value);
        }
        // A failure here leaves the earlier rows inserted until the caller's transaction rolls
        // them back.
        statement.step();
    }
}

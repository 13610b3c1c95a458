/*
 * Wraps one SQLite connection. A Database opens and configures it and hands out Statements, which
 * compile, bind and step SQL; failed prepares, binds and steps surface as DatabaseError carrying
 * SQLite's own message. A Statement keeps the raw connection pointer, so it has to be destroyed
 * before its Database. Transaction works purely through exec and undoes its work unless commit()
 * succeeded.
 */
#include "database.h"

#include <utility>

namespace demo {

namespace {
[[noreturn]] void fail(sqlite3 *db, std::string_view what)
{
    // sqlite3_errmsg describes the latest call on the connection, so fail() has to run before any
    // other SQLite call.
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
}
} // namespace

Statement::Statement(sqlite3 *db, std::string_view sql)
    : db_(db)
{
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        fail(db_, "prepare");
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

// The source is left with a null handle, which its destructor skips, so the statement is finalised
// once.
Statement::Statement(Statement &&other) noexcept
    : db_(other.db_)
    , stmt_(std::exchange(other.stmt_, nullptr))
{
}

Statement &Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement &Statement::bind(int index, double value)
{
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement &Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so callers may bind temporaries and run
    // the statement later.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement &Statement::bindNull(int index)
{
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement &Statement::bind(int index, const std::optional<std::string> &value)
{
    return value ? bind(index, std::string_view(*value)) : bindNull(index);
}

Statement &Statement::bind(int index, std::optional<std::int64_t> value)
{
    return value ? bind(index, *value) : bindNull(index);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db_, "step");
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    // sqlite3_reset keeps the bound values, hence the separate clearing; parameters are NULL until
    // bound again.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::text(int column) const
{
    // Fetch the text before its byte count, since the fetch may convert the value. NULL becomes an
    // empty string here.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::optional<std::string> Statement::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

Database::Database(const std::filesystem::path &file)
{
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message. Copy it, then
        // close: the destructor does not run when a constructor throws.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so it is needed at every open.
    exec("PRAGMA foreign_keys=ON");
}

Database::~Database()
{
    sqlite3_close(db_);
}

void Database::exec(std::string_view sql)
{
    char *error = nullptr;
    // The copy supplies the terminating zero that a string_view does not promise.
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("exec: " + message);
    }
}

Statement Database::prepare(std::string_view sql)
{
    return Statement(db_, sql);
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

std::int64_t Database::scalar(std::string_view sql, std::int64_t fallback)
{
    auto statement = prepare(sql);
    // A NULL in the first row gives 0, not the fallback.
    return statement.step() ? statement.integer(0) : fallback;
}

Transaction::Transaction(Database &db)
    : db_(db)
{
    // Takes the write lock up front, so waiting happens here and not midway. SQLite refuses a
    // nested BEGIN.
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!done_) {
        // An exception leaving a destructor would end the program.
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    // Set after COMMIT, so a commit that throws is still rolled back.
    done_ = true;
}

} // namespace demo

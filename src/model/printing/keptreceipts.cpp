#include "keptreceipts.h"
#include "database/dbthread.h"
#include "database/sqlconnection.h"

#include <QDateTime>
#include <QSqlQuery>

namespace KeptReceipts {

namespace {

const QString kTable = QStringLiteral("tbl_keptreceipt");

bool exists(SqlConnection &c)
{
    bool found = false;
    c.eachRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {kTable},
              [&](const NativeRow &) { found = true; });
    return found;
}

void ensureTable(SqlConnection &c)
{
    if (!c.firstUse(kTable))
        return;
    try {
        c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tbl_keptreceipt (keptreceipt_id INTEGER PRIMARY KEY "
                              "AUTOINCREMENT, keptreceipt_bytes BLOB NOT NULL, keptreceipt_at TEXT NOT NULL)"));
    } catch (...) {
        c.forget(kTable);
        throw;
    }
}

} // namespace

QCoro::Task<QList<Kept>> load()
{
    const auto job = [](SqlConnection &c) {
        QList<Kept> kept;
        if (!exists(c))
            return kept;
        c.eachRow(QStringLiteral("SELECT keptreceipt_id, keptreceipt_bytes FROM tbl_keptreceipt ORDER BY "
                                 "keptreceipt_id"),
                  {}, [&](const NativeRow &row) {
                      kept.append({row.integer(0), row.value(1).toByteArray()});
                  });
        return kept;
    };
    co_return co_await DbCall<QList<Kept>>(job);
}

QCoro::Task<qint64> keep(QByteArray bytes)
{
    const QString at = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    const auto job = [bytes, at](SqlConnection &c) {
        ensureTable(c);
        const QSqlQuery query =
            c.exec(QStringLiteral("INSERT INTO tbl_keptreceipt (keptreceipt_bytes, keptreceipt_at) VALUES (?, ?)"),
                   {bytes, at});
        return query.lastInsertId().toLongLong();
    };
    co_return co_await DbCall<qint64>(job);
}

QCoro::Task<> remove(QList<qint64> ids)
{
    if (ids.isEmpty())
        co_return;
    const auto job = [ids](SqlConnection &c) {
        if (!exists(c))
            return;
        c.transaction([&] {
            for (const qint64 id : ids)
                c.exec(QStringLiteral("DELETE FROM tbl_keptreceipt WHERE keptreceipt_id = ?"), {id});
        });
    };
    co_await DbCall<void>(job);
}

} // namespace KeptReceipts

#include "tilljournal.h"
#include "sqlconnection.h"

namespace TillJournal {

namespace {

const char *const kTables[] = {
    "CREATE TABLE IF NOT EXISTS tbl_shift (shift_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "shift_till TEXT NOT NULL, shift_number INTEGER NOT NULL, shift_opened_at TEXT NOT NULL, "
    "shift_opened_by TEXT NOT NULL, shift_float INTEGER NOT NULL DEFAULT 0, "
    "shift_float_counted INTEGER NOT NULL DEFAULT 0, shift_closed_at TEXT NULL, shift_closed_by TEXT NULL, "
    "shift_z INTEGER NULL, shift_report TEXT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS tbl_shift_number ON tbl_shift (shift_till, shift_number)",
    "CREATE UNIQUE INDEX IF NOT EXISTS tbl_shift_z ON tbl_shift (shift_till, shift_z) WHERE shift_z IS NOT NULL",
    "CREATE UNIQUE INDEX IF NOT EXISTS tbl_shift_open ON tbl_shift (shift_till) WHERE shift_closed_at IS NULL",

    "CREATE TABLE IF NOT EXISTS tbl_journal (journal_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "journal_till TEXT NOT NULL, journal_receipt INTEGER NOT NULL, journal_key TEXT NOT NULL, "
    "journal_time TEXT NOT NULL, journal_cashier TEXT NOT NULL, journal_shift INTEGER NOT NULL, "
    "journal_paytype TEXT NOT NULL, journal_company TEXT NOT NULL, journal_ordertype TEXT NOT NULL, "
    "journal_cash_received INTEGER NOT NULL, journal_change INTEGER NOT NULL, journal_card INTEGER NOT NULL, "
    "journal_subtotal INTEGER NOT NULL, journal_vat INTEGER NOT NULL, journal_discount INTEGER NOT NULL, "
    "journal_total INTEGER NOT NULL, journal_lines TEXT NOT NULL, journal_state TEXT NOT NULL, "
    "journal_state_by TEXT NULL, journal_state_at TEXT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS tbl_journal_receipt ON tbl_journal (journal_till, journal_receipt)",
    // Made by the first version of the journal; the report's index holds it.
    "DROP INDEX IF EXISTS tbl_journal_shift",
    // The reports group a shift's rows by these columns and sum the amounts:
    // the index holds all of them, in that order, so a report reads it alone.
    "CREATE INDEX IF NOT EXISTS tbl_journal_report ON tbl_journal (journal_shift, journal_paytype, journal_company, "
    "journal_ordertype, journal_state, journal_subtotal, journal_vat, journal_discount, journal_total, "
    "journal_cash_received, journal_change, journal_card)",
    "CREATE INDEX IF NOT EXISTS tbl_journal_key ON tbl_journal (journal_key)",

    "CREATE TABLE IF NOT EXISTS tbl_journalcash (journalcash_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "journalcash_till TEXT NOT NULL, journalcash_shift INTEGER NOT NULL, journalcash_kind TEXT NOT NULL, "
    "journalcash_amount INTEGER NOT NULL, journalcash_reason TEXT NOT NULL, journalcash_cashier TEXT NOT NULL, "
    "journalcash_time TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tbl_journalcash_shift ON tbl_journalcash (journalcash_shift)",
};

// The first column of the first row, or 'fallback' when there is none.
qint64 firstValue(SqlConnection &c, const QString &sql, const QVariantList &binds, qint64 fallback)
{
    qint64 value = fallback;
    bool found = false;
    c.eachRow(sql, binds, [&](const NativeRow &row) {
        if (!found && !row.value(0).isNull())
            value = row.value(0).toLongLong();
        found = true;
    });
    return value;
}

} // namespace

void ensureTables(SqlConnection &c)
{
    if (!c.firstUse(QStringLiteral("tilljournal")))
        return;
    try {
        for (const char *statement : kTables)
            c.exec(QString::fromLatin1(statement));
    } catch (...) {
        c.forget(QStringLiteral("tilljournal"));
        throw;
    }
}

QString timeText(const QDateTime &at)
{
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString receiptLabel(const QString &till, qint64 number)
{
    return QStringLiteral("%1 %2").arg(till).arg(number, 6, 10, QLatin1Char('0'));
}

qint64 openShift(SqlConnection &c, const QString &till, const QString &cashier, const QDateTime &at)
{
    ensureTables(c);
    const qint64 open =
        firstValue(c, QStringLiteral("SELECT shift_id FROM tbl_shift WHERE shift_till = ? AND shift_closed_at IS NULL"),
                   {till}, 0);
    if (open > 0)
        return open;
    const qint64 number =
        firstValue(c, QStringLiteral("SELECT MAX(shift_number) FROM tbl_shift WHERE shift_till = ?"), {till}, 0) + 1;
    return c.insert(QStringLiteral("tbl_shift"),
                    {{QStringLiteral("shift_till"), till},
                     {QStringLiteral("shift_number"), number},
                     {QStringLiteral("shift_opened_at"), timeText(at)},
                     {QStringLiteral("shift_opened_by"), cashier},
                     {QStringLiteral("shift_float"), 0},
                     {QStringLiteral("shift_float_counted"), 0}});
}

qint64 record(SqlConnection &c, const JournalOrder &order, const QString &state)
{
    ensureTables(c);
    const qint64 known = firstValue(
        c, QStringLiteral("SELECT journal_receipt FROM tbl_journal WHERE journal_key = ? AND journal_till = ?"),
        {order.key, order.till}, 0);
    if (known > 0)
        return known;
    const qint64 shift = openShift(c, order.till, order.cashier, order.at);
    const qint64 receipt =
        firstValue(c, QStringLiteral("SELECT MAX(journal_receipt) FROM tbl_journal WHERE journal_till = ?"),
                   {order.till}, 0)
        + 1;
    c.insert(QStringLiteral("tbl_journal"),
             {{QStringLiteral("journal_till"), order.till},
              {QStringLiteral("journal_receipt"), receipt},
              {QStringLiteral("journal_key"), order.key},
              {QStringLiteral("journal_time"), timeText(order.at)},
              {QStringLiteral("journal_cashier"), order.cashier},
              {QStringLiteral("journal_shift"), shift},
              {QStringLiteral("journal_paytype"), order.payType},
              {QStringLiteral("journal_company"), order.company},
              {QStringLiteral("journal_ordertype"), order.orderType},
              {QStringLiteral("journal_cash_received"), order.cashReceived},
              {QStringLiteral("journal_change"), order.change},
              {QStringLiteral("journal_card"), order.card},
              {QStringLiteral("journal_subtotal"), order.subtotal},
              {QStringLiteral("journal_vat"), order.vat},
              {QStringLiteral("journal_discount"), order.discount},
              {QStringLiteral("journal_total"), order.total},
              {QStringLiteral("journal_lines"), QString::fromUtf8(order.lines)},
              {QStringLiteral("journal_state"), state}});
    return receipt;
}

bool setState(SqlConnection &c, const QString &key, const QStringList &from, const QString &to, const QString &by,
              const QDateTime &at)
{
    ensureTables(c);
    QStringList marks;
    QVariantList binds{to, by.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(by),
                       at.isValid() ? QVariant(timeText(at)) : QVariant(QMetaType::fromType<QString>()), key};
    for (const QString &state : from) {
        marks << QStringLiteral("?");
        binds << state;
    }
    const int changed =
        c.update(QStringLiteral("tbl_journal"),
                 {{QStringLiteral("journal_state"), binds[0]},
                  {QStringLiteral("journal_state_by"), binds[1]},
                  {QStringLiteral("journal_state_at"), binds[2]}},
                 QStringLiteral("journal_key = ? AND journal_state IN (%1)").arg(marks.join(u", ")), binds.mid(3));
    return changed > 0;
}

} // namespace TillJournal

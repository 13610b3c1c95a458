// What the fault tests check of the till's journal after every kill or cut:
// each order has at most one row, receipt numbers run 1..N and Z numbers
// 1..M without a gap or a duplicate, at most one shift is open, every closed
// shift has exactly one Z, and the rows agree with the queue.
#pragma once
#include "testenv.h"

#include "utils/json.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace JournalCensus {

struct Census
{
    QMap<qint64, QStringList> states; // order (its first line's product id) -> the states of its rows
    QMap<qint64, qint64> totals;      // order -> its row's total, in cents
    QList<qint64> receipts;           // in number order
    QList<qint64> zNumbers;           // of the closed shifts, in number order
    QList<qint64> shiftNumbers;       // in number order
    int openShifts = 0;
    int closedWithoutZ = 0;
    QSet<qint64> cashMoves; // row ids
    bool tables = false;    // the journal has been made
};

inline qint64 orderOfLines(const QString &lines)
{
    const Json json = JsonUtil::parse(lines.toUtf8());
    return json.empty() ? 0 : json[0]["id"].get<qint64>();
}

inline Census read(const TestEnv &env)
{
    Census c;
    c.tables = !env.sql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'tbl_journal'")).isEmpty();
    if (!c.tables)
        return c;
    for (const QStringList &row : env.sql(QStringLiteral(
             "SELECT journal_lines, journal_state, journal_receipt, journal_total FROM tbl_journal ORDER BY "
             "journal_receipt"))) {
        const qint64 order = orderOfLines(row[0]);
        c.states[order].append(row[1]);
        c.totals[order] += row[3].toLongLong();
        c.receipts.append(row[2].toLongLong());
    }
    for (const QStringList &row : env.sql(QStringLiteral("SELECT shift_number FROM tbl_shift ORDER BY shift_number")))
        c.shiftNumbers.append(row[0].toLongLong());
    for (const QStringList &row : env.sql(QStringLiteral("SELECT shift_closed_at IS NULL, shift_z IS NULL FROM "
                                                         "tbl_shift"))) {
        c.openShifts += row[0] == u"1" ? 1 : 0;
        c.closedWithoutZ += row[0] == u"0" && row[1] == u"1" ? 1 : 0;
    }
    for (const QStringList &row :
         env.sql(QStringLiteral("SELECT shift_z FROM tbl_shift WHERE shift_z IS NOT NULL ORDER BY shift_z")))
        c.zNumbers.append(row[0].toLongLong());
    for (const QStringList &row : env.sql(QStringLiteral("SELECT journalcash_id FROM tbl_journalcash")))
        c.cashMoves.insert(row[0].toLongLong());
    return c;
}

// "1..N" holds: every number from 1 on, once.
inline bool consecutive(const QList<qint64> &numbers)
{
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (numbers[i] != i + 1)
            return false;
    return true;
}

// What is wrong with the census, one text each (nothing when all holds).
inline QStringList faults(const Census &c)
{
    QStringList found;
    if (!consecutive(c.receipts))
        found << QStringLiteral("receipt numbers are not 1..%1 without a gap or a duplicate").arg(c.receipts.size());
    if (!consecutive(c.zNumbers))
        found << QStringLiteral("Z numbers are not 1..%1 without a gap or a duplicate").arg(c.zNumbers.size());
    if (!consecutive(c.shiftNumbers))
        found << QStringLiteral("shift numbers are not 1..%1").arg(c.shiftNumbers.size());
    if (c.openShifts > 1)
        found << QStringLiteral("%1 shifts are open").arg(c.openShifts);
    if (c.closedWithoutZ > 0)
        found << QStringLiteral("%1 closed shifts have no Z").arg(c.closedWithoutZ);
    for (auto it = c.states.begin(); it != c.states.end(); ++it)
        if (it.value().size() > 1)
            found << QStringLiteral("order %1 has %2 journal rows").arg(it.key()).arg(it.value().size());
    return found;
}

} // namespace JournalCensus

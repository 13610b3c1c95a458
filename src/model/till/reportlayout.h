// The X and Z reports as rows of text, the same for the screen and the
// printer: a label, a count and an amount. On screen the labels are in the
// cashier's language; printed they stay English, as the receipts do.
#pragma once
#include "tillreports.h"

#include <QList>
#include <QString>

struct ReportRow
{
    enum class Kind { Title, Heading, Line, Detail, Total, Note };
    Kind kind = Kind::Line;
    QString label;
    QString count;
    QString amount; // "118.50", "-7.00"; empty for none

    friend bool operator==(const ReportRow &, const ReportRow &) = default;
};

namespace ReportLayout {

// The X report of 'report', made at 'at'.
[[nodiscard]] QList<ReportRow> x(const ShiftReport &report, const QDateTime &at, bool translated);

// A Z report; 'copy' marks a print after the first one and, with
// 'stateNow', says which waiting orders were sent since the close.
[[nodiscard]] QList<ReportRow> z(const ZReport &z, bool copy, const QHash<QString, QString> &stateNow, bool translated);

// The count of a close in rows, per pay type: what is expected (unless
// left out, as a blind close does before the count), and once counted the
// count and the difference.
[[nodiscard]] QList<ReportRow> count(const QList<CountHead> &heads, bool showExpected, bool showCounted,
                                     bool translated);

// "3 orders waiting to be sent, 118.50 AED" (translated).
[[nodiscard]] QString waitingText(const ReportLine &waiting);
// "Z 0001" (translated on screen).
[[nodiscard]] QString zName(qint64 number, bool translated);

} // namespace ReportLayout

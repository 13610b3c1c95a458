#include "shifts.h"
#include "tillrefusal.h"
#include "tillstate.h"
#include "database/dbthread.h"
#include "database/tilljournal.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/clock.h"
#include "utils/log.h"

#include <QCoreApplication>

namespace Shifts {

namespace {

const QString kColumns =
    QStringLiteral("SELECT shift_id, shift_till, shift_number, shift_opened_at, shift_opened_by, shift_float, "
                   "shift_float_counted, shift_closed_at, shift_closed_by, shift_z FROM tbl_shift ");

QList<Shift> shifts(SqlConnection &c, const QString &where, const QVariantList &binds)
{
    TillJournal::ensureTables(c);
    QList<Shift> found;
    c.eachRow(kColumns + where, binds, [&found](const NativeRow &row) {
        Shift shift;
        shift.id = row.value(0).toLongLong();
        shift.till = row.value(1).toString();
        shift.number = row.value(2).toLongLong();
        shift.openedAt = QDateTime::fromString(row.value(3).toString(), Qt::ISODateWithMs);
        shift.openedBy = row.value(4).toString();
        shift.floatCents = row.value(5).toLongLong();
        shift.floatCounted = row.value(6).toLongLong() != 0;
        if (!row.value(7).isNull())
            shift.closedAt = QDateTime::fromString(row.value(7).toString(), Qt::ISODateWithMs);
        shift.closedBy = row.value(8).toString();
        shift.zNumber = row.value(9).isNull() ? 0 : row.value(9).toLongLong();
        found.append(shift);
    });
    return found;
}

} // namespace

std::optional<Shift> openIn(SqlConnection &c, const QString &till)
{
    const QList<Shift> open = shifts(c, QStringLiteral("WHERE shift_till = ? AND shift_closed_at IS NULL"), {till});
    if (open.isEmpty())
        return std::nullopt;
    return open.first();
}

std::optional<Shift> byId(SqlConnection &c, qint64 id)
{
    const QList<Shift> found = shifts(c, QStringLiteral("WHERE shift_id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QCoro::Task<std::optional<Shift>> current()
{
    const QString till = Installation::current().tillName;
    const auto job = [till](SqlConnection &c) { return openIn(c, till); };
    co_return co_await DbCall<std::optional<Shift>>(job);
}

QCoro::Task<Shift> open(qint64 floatCents)
{
    const QString till = Installation::current().tillName;
    const QString cashier = co_await OfflineData::getOfflineData(PrefKey::username);
    const QDateTime at = Clock::now();
    const auto job = [till, cashier, at, floatCents](SqlConnection &c) {
        return c.transaction([&]() -> std::optional<Shift> {
            if (openIn(c, till))
                return std::nullopt;
            const qint64 id = TillJournal::openShift(c, till, cashier, at);
            c.update(QStringLiteral("tbl_shift"),
                     {{QStringLiteral("shift_float"), floatCents}, {QStringLiteral("shift_float_counted"), 1}},
                     QStringLiteral("shift_id = ?"), {id});
            return byId(c, id);
        });
    };
    const std::optional<Shift> opened = co_await DbCall<std::optional<Shift>>(job);
    if (!opened)
        throw TillRefusal(
            QCoreApplication::translate("Shifts", "A shift is open already: close it before opening another"));
    qCInfo(lcTarvik).noquote() << "shift" << opened->number << "of" << till << "opened by" << cashier;
    TillState::instance()->tell();
    co_return *opened;
}

QCoro::Task<QList<Shift>> closed()
{
    const QString till = Installation::current().tillName;
    const auto job = [till](SqlConnection &c) {
        return shifts(c, QStringLiteral("WHERE shift_till = ? AND shift_closed_at IS NOT NULL ORDER BY shift_z DESC"),
                      {till});
    };
    co_return co_await DbCall<QList<Shift>>(job);
}

QCoro::Task<> requireForSale()
{
    if (!Installation::current().cashControl)
        co_return;
    const std::optional<Shift> shift = co_await current();
    if (!shift || !shift->floatCounted)
        throw TillRefusal(
            QCoreApplication::translate("Shifts", "Open a shift and count its float before the first sale"));
}

} // namespace Shifts

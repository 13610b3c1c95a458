#include "tillreports.h"
#include "shifts.h"
#include "tillrefusal.h"
#include "tillstate.h"
#include "database/dbthread.h"
#include "database/tilljournal.h"
#include "model/orders/ordermodel.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/cents.h"
#include "utils/clock.h"
#include "utils/log.h"

#include <QCoreApplication>

namespace TillReports {

namespace {

QList<WaitingOrder> waitingIn(SqlConnection &c, qint64 shiftId)
{
    QList<WaitingOrder> waiting;
    c.eachRow(QStringLiteral("SELECT journal_receipt, journal_key, journal_total, journal_state FROM tbl_journal "
                             "WHERE journal_shift = ? AND journal_state IN (?, ?) ORDER BY journal_receipt"),
              {shiftId, TillJournal::State::queued, TillJournal::State::setAside}, [&waiting](const NativeRow &row) {
                  waiting.append({row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toLongLong(),
                                  row.value(3).toString()});
              });
    return waiting;
}

qint64 nextZ(SqlConnection &c, const QString &till)
{
    qint64 last = 0;
    c.eachRow(QStringLiteral("SELECT MAX(shift_z) FROM tbl_shift WHERE shift_till = ?"), {till},
              [&last](const NativeRow &row) { last = row.value(0).isNull() ? 0 : row.value(0).toLongLong(); });
    return last + 1;
}

QByteArray storedZ(SqlConnection &c, qint64 shiftId)
{
    QByteArray text;
    c.eachRow(QStringLiteral("SELECT shift_report FROM tbl_shift WHERE shift_id = ? AND shift_z IS NOT NULL"),
              {shiftId}, [&text](const NativeRow &row) { text = row.value(0).toString().toUtf8(); });
    return text;
}

// The till's order whose placement got no answer and is not settled: it is
// in no journal row (the cashier was not told it is placed), and it may or
// may not be at the backend.
QCoro::Task<ReportLine> unresolved()
{
    const std::optional<OrderAttempt> attempt = co_await OrderModel::unresolvedAttempt();
    if (!attempt)
        co_return ReportLine{};
    const PaymentDetails &payment = attempt->payment;
    co_return ReportLine{{}, 1, Cents::fromDouble(payment.total.value_or(payment.subtotal)).value_or(0)};
}

} // namespace

QCoro::Task<std::optional<ShiftReport>> x()
{
    const QString till = Installation::current().tillName;
    const auto job = [till](SqlConnection &c) -> std::optional<ShiftReport> {
        const std::optional<Shift> shift = Shifts::openIn(c, till);
        if (!shift)
            return std::nullopt;
        return ShiftReport::read(c, *shift);
    };
    std::optional<ShiftReport> report = co_await DbCall<std::optional<ShiftReport>>(job);
    if (report)
        report->unresolved = co_await unresolved();
    co_return report;
}

QCoro::Task<QList<ZReport>> closes()
{
    const QString till = Installation::current().tillName;
    const auto job = [till](SqlConnection &c) {
        TillJournal::ensureTables(c);
        QList<ZReport> zs;
        c.eachRow(QStringLiteral("SELECT shift_report FROM tbl_shift WHERE shift_till = ? AND shift_z IS NOT NULL "
                                 "ORDER BY shift_z DESC"),
                  {till}, [&zs](const NativeRow &row) {
                      try {
                          zs.append(ZReport::fromJson(row.value(0).toString().toUtf8()));
                      } catch (const TarvikError &e) {
                          qCWarning(lcTarvik).noquote() << "a stored Z cannot be read:" << e.message();
                      }
                  });
        return zs;
    };
    co_return co_await DbCall<QList<ZReport>>(job);
}

QCoro::Task<ZCopy> z(qint64 shiftId)
{
    const auto job = [shiftId](SqlConnection &c) {
        TillJournal::ensureTables(c);
        ZCopy copy;
        copy.z = ZReport::fromJson(storedZ(c, shiftId));
        for (const WaitingOrder &order : std::as_const(copy.z.waiting))
            c.eachRow(
                QStringLiteral("SELECT journal_state FROM tbl_journal WHERE journal_key = ? AND journal_till = ?"),
                {order.key, copy.z.report.shift.till},
                [&](const NativeRow &row) { copy.stateNow.insert(order.key, row.value(0).toString()); });
        return copy;
    };
    co_return co_await DbCall<ZCopy>(job);
}

QCoro::Task<ZReport> close(qint64 shiftId, DrawerCount counted, QString reason)
{
    const QString cashier = co_await OfflineData::getOfflineData(PrefKey::username);
    const QDateTime at = Clock::now();
    const qint64 variance = Installation::current().closeVarianceCents;
    const QString given = reason.simplified();
    const ReportLine waitingAnswer = co_await unresolved();
    enum class Refusal { None, NotOpen, NoReason };
    struct Outcome
    {
        Refusal refusal = Refusal::None;
        ZReport z;
    };
    const auto job = [shiftId, counted, given, cashier, at, variance, waitingAnswer](SqlConnection &c) {
        return c.transaction([&] {
            Outcome outcome;
            const std::optional<Shift> shift = Shifts::byId(c, shiftId);
            if (!shift || !shift->isOpen()) {
                outcome.refusal = Refusal::NotOpen;
                return outcome;
            }
            ZReport &z = outcome.z;
            z.report = ShiftReport::read(c, *shift);
            z.report.unresolved = waitingAnswer;
            z.counted = counted;
            z.reason = given;
            if (given.isEmpty() && ZReport::needsReason(z.heads(), variance)) {
                outcome.refusal = Refusal::NoReason;
                return outcome;
            }
            z.waiting = waitingIn(c, shiftId);
            Shift &closing = z.report.shift;
            closing.zNumber = nextZ(c, closing.till);
            closing.closedAt = at;
            closing.closedBy = cashier;
            const int closed = c.update(QStringLiteral("tbl_shift"),
                                        {{QStringLiteral("shift_closed_at"), TillJournal::timeText(at)},
                                         {QStringLiteral("shift_closed_by"), cashier},
                                         {QStringLiteral("shift_z"), closing.zNumber},
                                         {QStringLiteral("shift_report"), QString::fromUtf8(z.toJson())}},
                                        QStringLiteral("shift_id = ? AND shift_closed_at IS NULL"), {shiftId});
            if (closed != 1)
                throw DatabaseError(QStringLiteral("shift %1 could not be closed").arg(shiftId));
            return outcome;
        });
    };
    const Outcome outcome = co_await DbCall<Outcome>(job);
    switch (outcome.refusal) {
    case Refusal::NotOpen:
        throw TillRefusal(QCoreApplication::translate("TillReports", "This shift is closed already"));
    case Refusal::NoReason:
        throw TillRefusal(QCoreApplication::translate("TillReports", "The difference is more than %1: give a reason")
                              .arg(Cents::text(variance)));
    case Refusal::None:
        break;
    }
    const Shift &closed = outcome.z.report.shift;
    qCInfo(lcTarvik).noquote() << "shift" << closed.number << "of" << closed.till << "closed by" << cashier << "as Z"
                               << closed.zNumber;
    TillState::instance()->tell();
    co_return outcome.z;
}

} // namespace TillReports

#include "cashmoves.h"
#include "shifts.h"
#include "tillinput.h"
#include "tillstate.h"
#include "database/dbthread.h"
#include "database/tilljournal.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/cents.h"
#include "utils/clock.h"
#include "utils/log.h"

namespace CashMoves {

QString word(CashKind kind)
{
    switch (kind) {
    case CashKind::In:
        return QStringLiteral("in");
    case CashKind::Out:
        return QStringLiteral("out");
    case CashKind::NoSale:
        break;
    }
    return QStringLiteral("nosale");
}

QCoro::Task<CashMove> record(CashKind kind, QString typedAmount, QString typedReason)
{
    CashMove move;
    move.kind = kind;
    if (kind != CashKind::NoSale) {
        move.cents = TillInput::amount(typedAmount, false);
        move.reason = TillInput::reason(typedReason);
    }
    co_await Shifts::requireForSale();
    move.cashier = co_await OfflineData::getOfflineData(PrefKey::username);
    move.at = Clock::now();
    const QString till = Installation::current().tillName;
    const auto job = [move, till](SqlConnection &c) {
        return c.transaction([&] {
            CashMove stored = move;
            stored.shiftId = TillJournal::openShift(c, till, move.cashier, move.at);
            stored.id = c.insert(QStringLiteral("tbl_journalcash"),
                                 {{QStringLiteral("journalcash_till"), till},
                                  {QStringLiteral("journalcash_shift"), stored.shiftId},
                                  {QStringLiteral("journalcash_kind"), word(move.kind)},
                                  {QStringLiteral("journalcash_amount"), move.cents},
                                  {QStringLiteral("journalcash_reason"), move.reason},
                                  {QStringLiteral("journalcash_cashier"), move.cashier},
                                  {QStringLiteral("journalcash_time"), TillJournal::timeText(move.at)}});
            return stored;
        });
    };
    const CashMove stored = co_await DbCall<CashMove>(job);
    qCInfo(lcTarvik).noquote() << "cash" << word(kind) << Cents::text(stored.cents) << "by"
                               << (stored.cashier.isEmpty() ? QStringLiteral("?") : stored.cashier);
    TillState::instance()->tell();
    co_return stored;
}

} // namespace CashMoves

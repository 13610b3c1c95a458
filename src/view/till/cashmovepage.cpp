#include "cashmovepage.h"
#include "app/myapp.h"
#include "model/printing/tillprinting.h"
#include "model/till/tillrefusal.h"
#include "utils/cents.h"
#include "utils/notices.h"
#include "utils/tasks.h"

#include <QPointer>

CashMovePage::CashMovePage(MyApp &app, CashKind kind)
    : Screen(app)
    , m_kind(kind)
{
}

QString CashMovePage::title() const
{
    return m_kind == CashKind::In ? tr("Cash In") : tr("Cash Out");
}

void CashMovePage::setAmountText(const QString &text)
{
    if (m_amountText == text)
        return;
    m_amountText = text;
    emit changed();
}

void CashMovePage::setReasonText(const QString &text)
{
    if (m_reasonText == text)
        return;
    m_reasonText = text;
    emit changed();
}

void CashMovePage::confirm()
{
    if (!m_busy)
        Tasks::detach(doConfirm(), title());
}

QCoro::Task<> CashMovePage::doConfirm()
{
    QPointer<CashMovePage> self(this);
    m_busy = true;
    m_errorText.clear();
    emit changed();
    QString refused;
    std::optional<CashMove> recorded;
    try {
        recorded = co_await CashMoves::record(m_kind, m_amountText, m_reasonText);
    } catch (const TillRefusal &refusal) {
        refused = refusal.message();
    }
    if (recorded)
        Tasks::detach(TillPrinting::cashSlip(*recorded), QStringLiteral("cash slip"));
    if (!self)
        co_return;
    m_busy = false;
    m_errorText = refused;
    emit changed();
    if (!recorded)
        co_return;
    Notices::post(m_kind == CashKind::In ? tr("Cash in: %1 AED").arg(Cents::text(recorded->cents))
                                         : tr("Cash out: %1 AED").arg(Cents::text(recorded->cents)));
    if (stack().top() == this)
        stack().close();
}

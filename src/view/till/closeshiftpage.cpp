#include "closeshiftpage.h"
#include "closedshiftspage.h"
#include "app/myapp.h"
#include "model/access/passwordverifier.h"
#include "model/printing/tillprinting.h"
#include "model/till/reportlayout.h"
#include "model/till/tillinput.h"
#include "model/till/tillrefusal.h"
#include "model/till/tillreports.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/cents.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "utils/tasks.h"
#include "view/pinlock/pinlock.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

// A count of notes or coins: empty is none.
qint64 pieces(const QString &typed, const QString &label)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,6}$"));
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    if (!whole.match(text).hasMatch())
        throw TillRefusal(QCoreApplication::translate("CloseShiftPage", "%1: enter how many, such as 12").arg(label));
    return text.toLongLong();
}

qint64 amountOf(const QString &typed, const QString &label)
{
    try {
        return TillInput::amount(typed, true);
    } catch (const TillRefusal &refusal) {
        //: A count refused: the pay type counted, then why ("Card: Enter an amount, such as 150.00").
        throw TillRefusal(QCoreApplication::translate("CloseShiftPage", "%1: %2").arg(label, refusal.message()));
    }
}

} // namespace

CloseShiftPage::CloseShiftPage(MyApp &app)
    : Screen(app)
    , m_denominations(new CountFieldModel(this))
    , m_companies(new CountFieldModel(this))
    , m_countRows(new ReportRowModel(this))
    , m_zRows(new ReportRowModel(this))
{
    QStringList labels;
    for (const qint64 value : Installation::current().denominationCents)
        labels << Cents::text(value);
    m_denominations->setLabels(labels);
}

void CloseShiftPage::start()
{
    Tasks::detach(load(), QStringLiteral("Close Shift"));
}

QString CloseShiftPage::title() const
{
    return m_z ? ReportLayout::zName(m_z->report.shift.zNumber, true) : tr("Close Shift");
}

void CloseShiftPage::setText(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit changed();
}

QCoro::Task<> CloseShiftPage::load()
{
    QPointer<CloseShiftPage> self(this);
    const std::optional<ShiftReport> report = co_await TillReports::x();
    if (!self || m_z)
        co_return;
    m_report = report;
    showCompanies();
    m_loaded = true;
    showCount();
    emit changed();
}

void CloseShiftPage::showCompanies()
{
    QStringList names;
    if (m_report)
        for (const ReportLine &company : m_report->companies)
            names << company.name;
    m_companies->setLabels(names);
}

void CloseShiftPage::showCount()
{
    if (!m_report) {
        m_countRows->setRows({});
        return;
    }
    const QList<CountHead> heads = ZReport::heads(*m_report, m_count.value_or(DrawerCount{}));
    const bool blind = Installation::current().blindClose && !m_count;
    m_countRows->setRows(ReportLayout::count(heads, !blind, m_count.has_value(), true));
}

DrawerCount CloseShiftPage::typedCount() const
{
    DrawerCount count;
    const QStringList typed = m_denominations->texts();
    const bool byPieces =
        std::any_of(typed.begin(), typed.end(), [](const QString &t) { return !t.trimmed().isEmpty(); });
    if (byPieces) {
        const QList<qint64> values = Installation::current().denominationCents;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const qint64 n = pieces(typed.value(i), m_denominations->labels().value(i));
            count.denominations << n;
            count.cash += n * values[i];
        }
    } else {
        count.cash = amountOf(m_cashText, tr("Cash"));
    }
    count.card = amountOf(m_cardText, tr("Card"));
    const QStringList names = m_companies->labels();
    const QStringList amounts = m_companies->texts();
    for (qsizetype i = 0; i < names.size(); ++i)
        count.companies.append({names[i], 0, amountOf(amounts.value(i), names[i])});
    return count;
}

QCoro::Task<> CloseShiftPage::run(QCoro::Task<> step)
{
    QPointer<CloseShiftPage> self(this);
    m_busy = true;
    emit changed();
    try {
        co_await std::move(step);
    } catch (...) {
        if (self) {
            m_busy = false;
            emit changed();
        }
        throw;
    }
    if (self) {
        m_busy = false;
        emit changed();
    }
}

QCoro::Task<bool> CloseShiftPage::doCount()
{
    QPointer<CloseShiftPage> self(this);
    // The figures as they are now: a sale since the screen opened counts.
    const std::optional<ShiftReport> report = co_await TillReports::x();
    if (!self)
        co_return false;
    m_report = report;
    // A delivery company's first order since the screen opened gets its field.
    showCompanies();
    m_errorText.clear();
    if (!report) {
        m_count.reset();
        showCount();
        emit changed();
        co_return false;
    }
    try {
        m_count = typedCount();
    } catch (const TillRefusal &refusal) {
        m_count.reset();
        m_errorText = refusal.message();
    }
    if (m_count)
        m_needsReason =
            ZReport::needsReason(ZReport::heads(*m_report, *m_count), Installation::current().closeVarianceCents);
    showCount();
    emit changed();
    co_return m_count.has_value();
}

bool CloseShiftPage::ordersWait() const
{
    return m_report && (m_report->waiting.count + m_report->setAside.count + m_report->unresolved.count > 0);
}

QString CloseShiftPage::waitingText() const
{
    if (!m_report)
        return {};
    QStringList lines;
    if (m_report->waiting.count > 0)
        lines << ReportLayout::waitingText(m_report->waiting);
    if (m_report->setAside.count > 0)
        lines << tr("%1 set aside (refused by the backend), %2 AED")
                     .arg(m_report->setAside.count)
                     .arg(Cents::text(m_report->setAside.amount));
    if (m_report->unresolved.count > 0)
        lines << tr("%1 without an answer from the backend (it may have the order), %2 AED")
                     .arg(m_report->unresolved.count)
                     .arg(Cents::text(m_report->unresolved.amount));
    return lines.join(u'\n');
}

void CloseShiftPage::count()
{
    if (m_busy || m_z)
        return;
    Tasks::detach(run(countOnly()), QStringLiteral("Count"));
}

QCoro::Task<> CloseShiftPage::countOnly()
{
    (void)co_await doCount();
}

void CloseShiftPage::closeShift()
{
    if (m_busy || m_z)
        return;
    m_waitingConfirmed = false;
    Tasks::detach(run(doClose()), QStringLiteral("Close Shift"));
}

// The count, then whether to close while orders wait, then the reason, then
// the password.
QCoro::Task<> CloseShiftPage::doClose()
{
    QPointer<CloseShiftPage> self(this);
    const bool countOk = co_await doCount();
    if (!self || !countOk)
        co_return;
    if (ordersWait() && !m_waitingConfirmed) {
        m_askingWaiting = true;
        emit changed();
        co_return;
    }
    askReasonOrPassword();
}

void CloseShiftPage::askReasonOrPassword()
{
    if (m_needsReason && m_reasonText.simplified().isEmpty()) {
        m_errorText = tr("The difference is more than %1: give a reason")
                          .arg(Cents::text(Installation::current().closeVarianceCents));
        emit changed();
        return;
    }
    m_passwordText.clear();
    m_passwordError.clear();
    m_askingPassword = true;
    emit changed();
}

void CloseShiftPage::confirmWaiting()
{
    if (!m_askingWaiting)
        return;
    m_askingWaiting = false;
    m_waitingConfirmed = true;
    emit changed();
    askReasonOrPassword();
}

void CloseShiftPage::cancelWaiting()
{
    if (!m_askingWaiting)
        return;
    m_askingWaiting = false;
    emit changed();
}

void CloseShiftPage::cancelPassword()
{
    if (!m_askingPassword)
        return;
    m_askingPassword = false;
    m_passwordText.clear();
    m_passwordError.clear();
    emit changed();
}

void CloseShiftPage::confirmPassword()
{
    if (m_askingPassword && !m_busy)
        Tasks::detach(run(doConfirmPassword()), QStringLiteral("Close Shift"));
}

QCoro::Task<> CloseShiftPage::doConfirmPassword()
{
    QPointer<CloseShiftPage> self(this);
    const QString entered = m_passwordText;
    // Wrong passwords here count with the PIN lock's: the same waits.
    m_attempts = co_await PinAttempts::load();
    if (!self)
        co_return;
    if (const qint64 left = m_attempts.remainingMs(Clock::now()); left > 0) {
        m_passwordError = PinLock::waitTextFor((left + 999) / 1000);
        emit changed();
        co_return;
    }
    const QString verifier = co_await OfflineData::getOfflineData(PrefKey::password);
    const bool right = co_await PasswordVerifier::verify(verifier, entered);
    if (!self)
        co_return;
    if (!right) {
        co_await m_attempts.recordFailure(Clock::now());
        if (self) {
            m_passwordError = PinLock::tr("Please Enter Valid Password");
            emit changed();
        }
        co_return;
    }
    if (m_attempts.failures() > 0)
        co_await PinAttempts::reset();
    if (!self || !m_report || !m_count)
        co_return;
    m_askingPassword = false;
    m_passwordText.clear();
    emit changed();
    try {
        const ZReport z = co_await TillReports::close(m_report->shift.id, *m_count, m_reasonText);
        if (!self)
            co_return;
        m_z = z;
        m_zRows->setRows(ReportLayout::z(z, false, {}, true));
        m_errorText.clear();
        emit changed();
        const QList<ReportRow> printed = ReportLayout::z(z, false, {}, false);
        Tasks::detach(TillPrinting::printReport(printed, ReportLayout::zName(z.report.shift.zNumber, false)),
                      QStringLiteral("Z print"));
    } catch (const TillRefusal &refusal) {
        if (self) {
            m_errorText = refusal.message();
            emit changed();
        }
    }
}

void CloseShiftPage::print()
{
    const QList<ReportRow> rows = m_z ? ReportLayout::z(*m_z, true, {}, false)
        : m_report                    ? ReportLayout::x(*m_report, Clock::now(), false)
                                      : QList<ReportRow>{};
    if (!rows.isEmpty())
        Tasks::detach(TillPrinting::printReport(rows,
                                                m_z ? ReportLayout::zName(m_z->report.shift.zNumber, false)
                                                    : QStringLiteral("X report")),
                      QStringLiteral("print"));
}

void CloseShiftPage::openClosedShifts()
{
    stack().push(new ClosedShiftsPage(app()));
}

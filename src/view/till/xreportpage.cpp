#include "xreportpage.h"
#include "closedshiftspage.h"
#include "app/myapp.h"
#include "model/printing/tillprinting.h"
#include "model/till/reportlayout.h"
#include "model/till/tillreports.h"
#include "model/till/tillstate.h"
#include "utils/clock.h"
#include "utils/tasks.h"

#include <QPointer>

// The report is read from the moment of the tap, while the view is made.
XReportPage::XReportPage(MyApp &app)
    : Screen(app)
    , m_rows(new ReportRowModel(this))
{
    connect(TillState::instance(), &TillState::changed, this,
            [this] { Tasks::detach(load(), QStringLiteral("X report")); });
    Tasks::detach(load(), QStringLiteral("X report"));
}

QCoro::Task<> XReportPage::load()
{
    QPointer<XReportPage> self(this);
    const quint64 generation = ++m_generation;
    const std::optional<ShiftReport> report = co_await TillReports::x();
    if (!self || generation != m_generation)
        co_return;
    m_report = report;
    m_rows->setRows(report ? ReportLayout::x(*report, Clock::now(), true) : QList<ReportRow>{});
    m_loaded = true;
    emit changed();
}

QString XReportPage::waitingText() const
{
    if (!m_report || m_report->waiting.count == 0)
        return {};
    return ReportLayout::waitingText(m_report->waiting);
}

void XReportPage::print()
{
    if (!m_report)
        return;
    const QList<ReportRow> rows = ReportLayout::x(*m_report, Clock::now(), false);
    Tasks::detach(TillPrinting::printReport(rows, QStringLiteral("X report")), QStringLiteral("X report print"));
}

void XReportPage::openClosedShifts()
{
    stack().push(new ClosedShiftsPage(app()));
}

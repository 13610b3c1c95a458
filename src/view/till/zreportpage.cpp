#include "zreportpage.h"
#include "model/printing/tillprinting.h"
#include "model/till/reportlayout.h"
#include "utils/tasks.h"

#include <QPointer>

ZReportPage::ZReportPage(MyApp &app, qint64 shiftId)
    : Screen(app)
    , m_shiftId(shiftId)
    , m_rows(new ReportRowModel(this))
{
}

void ZReportPage::start()
{
    Tasks::detach(load(), QStringLiteral("Z report"));
}

QString ZReportPage::title() const
{
    return m_copy ? ReportLayout::zName(m_copy->z.report.shift.zNumber, true) : tr("Z report");
}

QCoro::Task<> ZReportPage::load()
{
    QPointer<ZReportPage> self(this);
    ZCopy copy = co_await TillReports::z(m_shiftId);
    if (!self)
        co_return;
    m_rows->setRows(ReportLayout::z(copy.z, true, copy.stateNow, true));
    m_copy = std::move(copy);
    emit changed();
}

void ZReportPage::print()
{
    if (!m_copy)
        return;
    const QList<ReportRow> rows = ReportLayout::z(m_copy->z, true, m_copy->stateNow, false);
    const QString job = ReportLayout::zName(m_copy->z.report.shift.zNumber, false);
    Tasks::detach(TillPrinting::printReport(rows, job), QStringLiteral("Z print"));
}

#include "closedshiftspage.h"
#include "zreportpage.h"
#include "app/myapp.h"
#include "model/till/reportlayout.h"
#include "model/till/tillreports.h"
#include "utils/cents.h"
#include "utils/tasks.h"

#include <QPointer>

void ClosedShiftListModel::setCloses(QList<ZReport> closes)
{
    beginResetModel();
    m_closes = std::move(closes);
    endResetModel();
}

qint64 ClosedShiftListModel::shiftAt(int row) const
{
    return row >= 0 && row < m_closes.size() ? m_closes[row].report.shift.id : 0;
}

int ClosedShiftListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_closes.size());
}

QVariant ClosedShiftListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_closes.size())
        return {};
    const ZReport &z = m_closes[index.row()];
    const Shift &shift = z.report.shift;
    switch (role) {
    case NameRole:
        return ReportLayout::zName(shift.zNumber, true);
    case ClosedRole:
        //: When and by whom a shift was closed: "2027-01-04 22:10, cashier1".
        return tr("%1, %2").arg(shift.closedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")), shift.closedBy);
    case NetRole:
        return tr("Net %1 AED").arg(Cents::text(z.report.net));
    case DifferenceRole: {
        const QList<CountHead> heads = z.heads();
        return tr("Cash difference %1").arg(Cents::text(heads.isEmpty() ? 0 : heads.first().difference()));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ClosedShiftListModel::roleNames() const
{
    return {{NameRole, "name"}, {ClosedRole, "closed"}, {NetRole, "net"}, {DifferenceRole, "difference"}};
}

ClosedShiftsPage::ClosedShiftsPage(MyApp &app)
    : Screen(app)
    , m_closes(new ClosedShiftListModel(this))
{
}

void ClosedShiftsPage::start()
{
    Tasks::detach(load(), QStringLiteral("Closed Shifts"));
}

QCoro::Task<> ClosedShiftsPage::load()
{
    QPointer<ClosedShiftsPage> self(this);
    QList<ZReport> closes = co_await TillReports::closes();
    if (!self)
        co_return;
    m_closes->setCloses(std::move(closes));
    m_loaded = true;
    emit changed();
}

void ClosedShiftsPage::openZ(int row)
{
    if (const qint64 shift = m_closes->shiftAt(row))
        stack().push(new ZReportPage(app(), shift));
}

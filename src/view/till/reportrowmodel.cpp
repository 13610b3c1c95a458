#include "reportrowmodel.h"

void ReportRowModel::setRows(QList<ReportRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ReportRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReportRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ReportRow &row = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return int(row.kind);
    case LabelRole:
    case Qt::DisplayRole:
        return row.label;
    case CountRole:
        return row.count;
    case AmountRole:
        return row.amount;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReportRowModel::roleNames() const
{
    return {{KindRole, "kind"}, {LabelRole, "label"}, {CountRole, "count"}, {AmountRole, "amount"}};
}

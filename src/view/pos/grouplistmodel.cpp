/*
 * Presents the product groups to the view as a flat list and marks the selected one. The groups
 * and the selected category are set independently, and replacing the groups keeps the category, so
 * either may arrive first.
 */
#include "grouplistmodel.h"

GroupListModel::GroupListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int GroupListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant GroupListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Groups &group = m_groups.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return label(group);
    case ValueRole:
        return value(group);
    case SelectedRole:
        // A group is selected when its id is the selected category.
        return group.id == m_selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> GroupListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}, {SelectedRole, "selected"}};
}

void GroupListModel::setGroups(QList<Groups> groups)
{
    beginResetModel();
    m_groups = std::move(groups);
    endResetModel();
    // Sent after the reset has ended, so a reader of count gets the new size.
    emit countChanged();
}

void GroupListModel::setSelectedCategory(std::optional<qint64> category)
{
    if (category == m_selected)
        return;
    m_selected = category;
    // Only the selection role is named, so views need not read labels again; an empty list has no
    // first or last row to name.
    if (!m_groups.isEmpty())
        emit dataChanged(index(0), index(int(m_groups.size()) - 1), {SelectedRole});
}

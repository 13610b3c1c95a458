/*
 * Keeps the list of outlets and serves their id, name and address to the cards. Replacing the list
 * resets the model, so views read every row again.
 */
#include "outletlistmodel.h"

OutletListModel::OutletListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int OutletListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_outlets.size());
}

QVariant OutletListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, a row out of range or a child index gives an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Outlets &outlet = m_outlets.at(index.row());
    switch (role) {
    case IdRole:
        return outlet.id;
    case Qt::DisplayRole:
    case NameRole:
        // A name that is present but empty stays empty; only a missing one becomes the space.
        return outlet.name.value_or(QStringLiteral(" "));
    case AddressRole:
        return outlet.address.value_or(QStringLiteral(" "));
    default:
        return {};
    }
}

QHash<int, QByteArray> OutletListModel::roleNames() const
{
    return {{IdRole, "outletId"}, {NameRole, "name"}, {AddressRole, "address"}};
}

void OutletListModel::setOutlets(QList<Outlets> outlets)
{
    beginResetModel();
    m_outlets = std::move(outlets);
    endResetModel();
}

#include "cartlistmodel.h"
#include "networking/url.h"

CartListModel::CartListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CartListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CartListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CartProduct &line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return line.name.value_or(QString());
    case SubtitleRole:
        return subtitle(line);
    case ImageUrlRole:
        return Url::imageUrl() + line.image;
    case CountRole:
        return line.count;
    default:
        return {};
    }
}

QHash<int, QByteArray> CartListModel::roleNames() const
{
    return {{NameRole, "name"}, {SubtitleRole, "subtitle"}, {ImageUrlRole, "imageUrl"}, {CountRole, "count"}};
}

int CartListModel::find(qint64 productId, const std::optional<QString> &category) const
{
    for (int row = 0; row < m_lines.size(); ++row) {
        const CartProduct &line = m_lines.at(row);
        if (line.productId == productId && line.category == category)
            return row;
    }
    return -1;
}

void CartListModel::setLines(QList<CartProduct> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
    emit linesChanged();
}

void CartListModel::append(const CartProduct &line)
{
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
    emit linesChanged();
}

void CartListModel::replace(int row, const CartProduct &line)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row] = line;
    emit dataChanged(index(row), index(row));
    emit linesChanged();
}

void CartListModel::remove(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    emit linesChanged();
}

QString CartListModel::subtitle(const CartProduct &line)
{
    //: A cart line's unit price times its count, as "12.0 X 2".
    return tr("%1 X %2").arg(line.price, QString::number(line.count));
}

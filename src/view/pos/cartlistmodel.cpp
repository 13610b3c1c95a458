#include "cartlistmodel.h"
#include "model/cart/cart.h"
#include "networking/url.h"

CartListModel::CartListModel(const Cart &cart, QObject *parent)
    : QAbstractListModel(parent)
    , m_cart(cart)
    , m_lines(cart.lines())
{
    // The copy was taken above, so from here on these four signals keep it equal to the cart.
    connect(&cart, &Cart::lineInserted, this, &CartListModel::insertLine);
    connect(&cart, &Cart::lineChanged, this, &CartListModel::changeLine);
    connect(&cart, &Cart::lineRemoved, this, &CartListModel::removeLine);
    connect(&cart, &Cart::linesReset, this, &CartListModel::reset);
}

int CartListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CartListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list and indexes of other models, so that at() below gets a valid
    // row.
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

void CartListModel::insertLine(int row)
{
    beginInsertRows({}, row, row);
    // The cart already holds the new line when it signals: with A, B here and an insert at 1, the
    // copy becomes A, new, B.
    m_lines.insert(row, m_cart.lines().at(row));
    endInsertRows();
    emit linesChanged();
}

void CartListModel::changeLine(int row)
{
    m_lines[row] = m_cart.lines().at(row);
    emit dataChanged(index(row), index(row));
    emit linesChanged();
}

void CartListModel::removeLine(int row)
{
    // The announcement comes first because views may still read the old row while they handle it.
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    emit linesChanged();
}

void CartListModel::reset()
{
    beginResetModel();
    m_lines = m_cart.lines();
    endResetModel();
    emit linesChanged();
}

QString CartListModel::subtitle(const CartProduct &line)
{
    //: A cart line's unit price times its count, as "12.0 X 2".
    return tr("%1 X %2").arg(line.price, QString::number(line.count));
}

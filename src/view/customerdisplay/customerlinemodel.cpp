#include "customerlinemodel.h"
#include "utils/numbertext.h"

int CustomerLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CustomerLineModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CartProduct &line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return line.name.value_or(QString());
    case QuantityRole:
        return line.count;
    case AmountRole:
        return amountText(line);
    default:
        return {};
    }
}

QHash<int, QByteArray> CustomerLineModel::roleNames() const
{
    return {{NameRole, "name"}, {QuantityRole, "quantity"}, {AmountRole, "amount"}};
}

QString CustomerLineModel::amountText(const CartProduct &line)
{
    const std::optional<double> price = NumberText::tryParseDouble(line.price);
    return price ? NumberText::twoDecimals(*price * line.count) + QStringLiteral(" AED") : QString();
}

void CustomerLineModel::setLines(const QList<CartProduct> &lines)
{
    const qsizetype before = m_lines.size();
    qsizetype same = 0;
    while (same < before && same < lines.size() && m_lines.at(same) == lines.at(same))
        ++same;
    if (same == before && lines.size() > before) {
        // Lines added at the end.
        beginInsertRows({}, int(before), int(lines.size() - 1));
        m_lines = lines;
        endInsertRows();
    } else if (lines.size() == before) {
        // Lines changed in place.
        const QList<CartProduct> old = std::exchange(m_lines, lines);
        for (qsizetype row = same; row < before; ++row)
            if (!(old.at(row) == lines.at(row)))
                emit dataChanged(index(int(row)), index(int(row)));
        return;
    } else {
        beginResetModel();
        m_lines = lines;
        endResetModel();
    }
    emit countChanged();
}

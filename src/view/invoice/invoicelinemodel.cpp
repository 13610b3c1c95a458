/*
 * Serves a fixed list of order lines to the view as ready-made texts. The lines are set in the
 * constructor and do not change afterwards, so no row signals are needed.
 */
#include "invoicelinemodel.h"

namespace {
const QString kAed = QStringLiteral(" AED");
}

InvoiceLineModel::InvoiceLineModel(QList<OrderProduct> lines, QObject *parent)
    : QAbstractListModel(parent)
    , m_lines(std::move(lines))
{
}

int InvoiceLineModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children, hence 0 for a valid parent.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant InvoiceLineModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list, which keeps the at call below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OrderProduct &line = m_lines.at(index.row());
    switch (role) {
    case NumberRole:
        return line.lineNumber ? QString::number(*line.lineNumber) : QString();
    case Qt::DisplayRole:
    case ItemRole:
        return line.name.value_or(QString());
    case QuantityRole:
        return line.quantity ? QString::number(*line.quantity) : QString();
    case SubtotalRole:
        return line.subtotal + kAed;
    case VatAmountRole:
        return line.vatAmount + kAed;
    case TotalRole:
        return line.total + kAed;
    default:
        return {};
    }
}

QHash<int, QByteArray> InvoiceLineModel::roleNames() const
{
    // Replaces the base class's names, so a delegate sees these six and no "display".
    return {{NumberRole, "number"},     {ItemRole, "item"},           {QuantityRole, "quantity"},
            {SubtotalRole, "subtotal"}, {VatAmountRole, "vatAmount"}, {TotalRole, "total"}};
}

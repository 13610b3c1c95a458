#include "orderlistmodel.h"
#include "utils/biditext.h"

void OrderListModel::setOrders(QList<Order> orders)
{
    beginResetModel();
    m_orders = std::move(orders);
    endResetModel();
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Order &order = m_orders.at(index.row());
    switch (role) {
    case TicketRole:
        return QStringLiteral("#")
            + (order.ticketNumber ? QString::number(*order.ticketNumber) : QStringLiteral("null"));
    case Qt::DisplayRole:
    case InvoiceNumberRole:
        return order.invoiceNumber;
    case DateRole:
        return tr("Date:- %1").arg(BidiText::leftToRight(order.invoiceDate));
    case StatusRole:
        return tr("Status:- %1").arg(order.paymentStatus);
    case DeliveryStatusRole:
        return tr("Delivery Status:- %1").arg(order.deliveryStatus);
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderListModel::roleNames() const
{
    // These are the names QML delegates use, so changing one breaks the view.
    return {{TicketRole, "ticket"},
            {InvoiceNumberRole, "invoiceNumber"},
            {DateRole, "date"},
            {StatusRole, "status"},
            {DeliveryStatusRole, "deliveryStatus"}};
}

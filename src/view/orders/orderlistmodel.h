// The order cards of the orders list: one row per completed order, in the
// order of the answer, with the texts each card shows.
#pragma once
#include "model/orders/order.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class OrderListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by OrderPage")

public:
    enum Role { TicketRole = Qt::UserRole + 1, InvoiceNumberRole, DateRole, StatusRole, DeliveryStatusRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setOrders(QList<Order> orders);
    [[nodiscard]] const QList<Order> &orders() const { return m_orders; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QList<Order> m_orders;
};

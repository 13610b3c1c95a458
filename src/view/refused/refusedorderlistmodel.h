// The cards of the refused orders: one row per order set aside, in queue
// order, with what its card shows (when it was queued, the status and the
// answer that refused it, its lines and its total).
#pragma once
#include "model/orders/refusedorders.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class RefusedOrderListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by RefusedOrdersPage")

public:
    enum Role { KeyRole = Qt::UserRole + 1, QueuedRole, StatusRole, AnswerRole, LinesRole, TotalRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // 'names': product names by "id/category" from the local catalogue, for
    // lines whose document carries only the item code.
    void setOrders(const QList<RefusedOrder> &orders, const QHash<QString, QString> &names);
    [[nodiscard]] QString keyAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // What a card shows of one order.
    struct Card
    {
        QString key;
        QString queued;
        QString status;
        QString answer;
        QStringList lines;
        QString total;
    };
    [[nodiscard]] static Card cardOf(const RefusedOrder &order, const QHash<QString, QString> &names);
    [[nodiscard]] static QString nameKey(qint64 id, const QString &category);

private:
    QList<Card> m_cards;
};

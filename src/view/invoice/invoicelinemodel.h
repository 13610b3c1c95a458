// The line table of the invoice screen: one row per order line, every cell
// as the text shown ("#", "Item", "Quantity", "Subtotal", "VAT Amount",
// "Total"; amounts followed by " AED", a missing number, name or quantity as
// an empty cell).
#pragma once
#include "model/orders/orderproduct.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class InvoiceLineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by InvoicePage")

public:
    enum Role { NumberRole = Qt::UserRole + 1, ItemRole, QuantityRole, SubtotalRole, VatAmountRole, TotalRole };
    Q_ENUM(Role)

    explicit InvoiceLineModel(QList<OrderProduct> lines, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QList<OrderProduct> m_lines;
};

// The cart's lines as the customer display lists them: name, quantity and
// amount (two decimals and "AED", as the cashier's screen writes amounts).
// It is given the lines; a tap's usual change (one line more, or one line's
// count) changes only that row, so the list does not redraw as a whole.
#pragma once
#include "database/cartproduct.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class CustomerLineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the customer display")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, QuantityRole, AmountRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setLines(const QList<CartProduct> &lines);
    [[nodiscard]] const QList<CartProduct> &lines() const { return m_lines; }

    // The line's amount, price times count: "21.00 AED"; "" when the price
    // is not a number.
    [[nodiscard]] static QString amountText(const CartProduct &line);

signals:
    void countChanged();

private:
    QList<CartProduct> m_lines;
};

// The cart's lines as the cart panel lists them: a mirror of the cart, in
// the order the lines were added, following each change the cart tells.
#pragma once
#include "database/cartproduct.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class Cart;

class CartListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the selling screen")
    Q_PROPERTY(int count READ rowCount NOTIFY linesChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, SubtitleRole, ImageUrlRole, CountRole };

    explicit CartListModel(const Cart &cart, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<CartProduct> &lines() const { return m_lines; }

    // "12.5 X 2": the unit price text and the count.
    [[nodiscard]] static QString subtitle(const CartProduct &line);

signals:
    // Any change of the lines.
    void linesChanged();

private:
    void insertLine(int row);
    void changeLine(int row);
    void removeLine(int row);
    void reset();

    const Cart &m_cart;
    QList<CartProduct> m_lines;
};

// The cart list of the selling screen: its lines in the order they were
// added, as the cart panel shows them. A line is told apart from the others
// by its product id together with its category.
#pragma once
#include "database/cartproduct.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class CartListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the selling screen")
    Q_PROPERTY(int count READ rowCount NOTIFY linesChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, SubtitleRole, ImageUrlRole, CountRole };

    explicit CartListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<CartProduct> &lines() const { return m_lines; }
    // Position of the first line with this product id and category; -1 when none.
    [[nodiscard]] int find(qint64 productId, const std::optional<QString> &category) const;

    void setLines(QList<CartProduct> lines);
    void append(const CartProduct &line);
    void replace(int row, const CartProduct &line);
    void remove(int row);
    void clear() { setLines({}); }

    // "12.5 X 2": the unit price text and the count.
    [[nodiscard]] static QString subtitle(const CartProduct &line);

signals:
    // Any change of the lines.
    void linesChanged();

private:
    QList<CartProduct> m_lines;
};

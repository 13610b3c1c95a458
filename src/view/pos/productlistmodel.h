// The products shown by the product grid: the whole catalogue, narrowed to
// one product group when a category is selected. Filtering keeps a list of
// row numbers into the catalogue, so choosing a group costs one pass over
// the products and no copies.
#pragma once
#include "database/cartproduct.h"
#include "database/products.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <optional>

class ProductListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the selling screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int catalogueSize READ catalogueSize NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PriceTextRole, ImageUrlRole, CategoryRole };

    explicit ProductListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Replaces the catalogue; the selected category stays.
    void setProducts(QList<Products> products);
    // Keeps the products whose category is the text form of 'category'
    // (group 5 matches "5"); none keeps every product.
    void setCategory(std::optional<qint64> category);
    // Tiles show Url::api() + stored "url" + image path; nothing until known.
    void setImageBase(const QString &base);

    [[nodiscard]] int catalogueSize() const { return int(m_all.size()); }
    [[nodiscard]] const QList<Products> &catalogue() const { return m_all; }
    [[nodiscard]] std::optional<qint64> category() const { return m_category; }
    // The shown product at 'row'; nothing for a row out of range.
    [[nodiscard]] std::optional<Products> productAt(int row) const;

    // The cart line a tap on a product's tile adds: one unit of it.
    [[nodiscard]] static CartProduct toCartProduct(const Products &product);

signals:
    void countChanged();

private:
    void refilter();

    QList<Products> m_all;
    QList<int> m_shown;
    std::optional<qint64> m_category;
    std::optional<QString> m_imageBase;
};

// The products shown by the product grid: the whole catalogue, narrowed to
// one product group when a category is selected and to the products whose
// name or item code holds the search text. Filtering keeps a list of row
// numbers into the catalogue, so choosing a group or typing a letter costs
// one pass over the products and no copies. Names and codes are folded for
// searching once, when the catalogue is set.
#pragma once
#include "database/cartproduct.h"
#include "database/products.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class ProductListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the selling screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int catalogueSize READ catalogueSize NOTIFY countChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)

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
    // Keeps the products whose name or item code holds 'text' anywhere,
    // ignoring case and accents; blank text keeps every product. Combined
    // with the category.
    void setSearchText(const QString &text);
    // Tiles show Url::api() + stored "url" + image path; nothing until known.
    void setImageBase(const QString &base);

    [[nodiscard]] int catalogueSize() const { return int(m_all.size()); }
    [[nodiscard]] const QList<Products> &catalogue() const { return m_all; }
    [[nodiscard]] std::optional<qint64> category() const { return m_category; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    // The shown product at 'row'; nothing for a row out of range.
    [[nodiscard]] std::optional<Products> productAt(int row) const;
    // The catalogue product whose item code is exactly 'code' (whatever is
    // shown); the first one when several share it.
    [[nodiscard]] std::optional<Products> productByCode(const QString &code) const;

    // The cart line a tap on a product's tile adds: one unit of it.
    [[nodiscard]] static CartProduct toCartProduct(const Products &product);

signals:
    void countChanged();
    void searchTextChanged();

private:
    void refilter();
    void reset(const std::function<void()> &change);
    [[nodiscard]] bool matchesSearch(int i) const;

    QList<Products> m_all;
    QList<QString> m_foldedNames;
    QList<QString> m_foldedCodes;
    QList<int> m_shown;
    std::optional<qint64> m_category;
    QString m_searchText;
    QString m_foldedSearch;
    std::optional<QString> m_imageBase;
};

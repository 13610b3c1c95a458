// The products shown by the product grid: the stored catalogue, narrowed to
// one product group when a category is selected and to the products whose
// name or item code holds the search text. The model holds only the count
// and the pages of rows the grid has asked for; a page is read from the
// database (on its thread) the first time one of its rows is asked for, and
// the grid hears of it when it arrives. A change of group or search reads
// the new count and first page, and the grid shows them when they arrive.
#pragma once
#include "database/cartproduct.h"
#include "database/productwindow.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>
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
    static constexpr int kPageSize = 100;
    // Pages kept at most; the one asked for longest ago goes first.
    static constexpr int kKeptPages = 12;

    explicit ProductListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    // A row whose page is still being read shows empty texts until it comes.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Reads the stored catalogue again (count and first page). A catalogue
    // that reads as before leaves the rows in place (the grid keeps its
    // place); throws when the rows cannot be read.
    QCoro::Task<> reload();
    // Keeps the products whose category is the text form of 'category'
    // (group 5 matches "5"); none keeps every product.
    void setCategory(std::optional<qint64> category);
    // Keeps the products whose name or item code holds 'text' anywhere,
    // ignoring case and accents; blank text keeps every product. Combined
    // with the category.
    void setSearchText(const QString &text);
    // Tiles show Url::api() + stored "url" + image path; nothing until known.
    void setImageBase(const QString &base);
    // Completes once every change of group, search or catalogue made so far
    // shows in the rows.
    QCoro::Task<> settled();

    [[nodiscard]] int catalogueSize() const { return m_catalogueSize; }
    [[nodiscard]] std::optional<qint64> category() const { return m_category; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    // The shown product at 'row'; nothing for a row out of range or not read.
    [[nodiscard]] std::optional<Products> productAt(int row) const;
    // The stored product whose item code is exactly 'code' (whatever is
    // shown); the first one stored when several share it.
    [[nodiscard]] static QCoro::Task<std::optional<Products>> productByCode(QString code);

    // The cart line a tap on a product's tile adds: one unit of it.
    [[nodiscard]] static CartProduct toCartProduct(const Products &product);

signals:
    void countChanged();
    void searchTextChanged();

private:
    void advance();
    [[nodiscard]] ProductFilter filter() const;
    [[nodiscard]] const Products *cached(int row) const;
    void requestPage(int page) const;
    QCoro::Task<> readFirstPage(bool keepIfUnchanged);
    QCoro::Task<> readPage(int page, quint64 generation);
    void show(ProductWindow window, bool keepIfUnchanged);
    void keep(int page, QList<Products> rows);

    std::optional<qint64> m_category;
    QString m_searchText;
    QString m_foldedSearch;
    std::optional<QString> m_imageBase;
    int m_count = 0;
    int m_catalogueSize = 0;
    bool m_read = false;
    // Raised by every change of what is shown; a read started under an
    // older value is dropped when it comes, or skipped on the database
    // thread when its turn comes after a newer change (m_latest).
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
    mutable QHash<int, QList<Products>> m_pages;
    mutable QList<int> m_recent; // kept pages, the one asked for last at the end
    mutable QSet<int> m_pending;
};

#include "productlistmodel.h"
#include "utils/searchtext.h"

#include <numeric>

ProductListModel::ProductListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Products &product = m_all.at(m_shown.at(index.row()));
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return product.name.value_or(QString());
    case PriceTextRole:
        return product.price + QStringLiteral(" AED");
    case ImageUrlRole:
        return m_imageBase ? *m_imageBase + product.image : QString();
    case CategoryRole:
        return product.category;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductListModel::roleNames() const
{
    return {{NameRole, "name"}, {PriceTextRole, "priceText"}, {ImageUrlRole, "imageUrl"}, {CategoryRole, "category"}};
}

void ProductListModel::setProducts(QList<Products> products)
{
    reset([&] {
        m_all = std::move(products);
        m_foldedNames.clear();
        m_foldedCodes.clear();
        m_foldedNames.reserve(m_all.size());
        m_foldedCodes.reserve(m_all.size());
        for (const Products &product : std::as_const(m_all)) {
            m_foldedNames.append(SearchText::fold(product.name.value_or(QString())));
            m_foldedCodes.append(SearchText::fold(product.code.value_or(QString())));
        }
    });
}

void ProductListModel::setCategory(std::optional<qint64> category)
{
    if (category == m_category)
        return;
    reset([&] { m_category = category; });
}

void ProductListModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    const QString folded = SearchText::fold(text.trimmed());
    if (folded != m_foldedSearch)
        reset([&] { m_foldedSearch = folded; });
    emit searchTextChanged();
}

void ProductListModel::setImageBase(const QString &base)
{
    if (m_imageBase == base)
        return;
    m_imageBase = base;
    if (!m_shown.isEmpty())
        emit dataChanged(index(0), index(int(m_shown.size()) - 1), {ImageUrlRole});
}

std::optional<Products> ProductListModel::productAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return std::nullopt;
    return m_all.at(m_shown.at(row));
}

std::optional<Products> ProductListModel::productByCode(const QString &code) const
{
    for (const Products &product : m_all) {
        if (product.code == code)
            return product;
    }
    return std::nullopt;
}

CartProduct ProductListModel::toCartProduct(const Products &product)
{
    CartProduct line;
    line.productId = product.id.value_or(0);
    line.productCode = product.code;
    line.category = product.category;
    line.name = product.name;
    line.image = product.image;
    line.price = product.price;
    line.count = 1;
    line.tax = product.vat;
    return line;
}

void ProductListModel::reset(const std::function<void()> &change)
{
    beginResetModel();
    change();
    refilter();
    endResetModel();
    emit countChanged();
}

bool ProductListModel::matchesSearch(int i) const
{
    return m_foldedNames.at(i).contains(m_foldedSearch) || m_foldedCodes.at(i).contains(m_foldedSearch);
}

void ProductListModel::refilter()
{
    m_shown.clear();
    if (!m_category && m_foldedSearch.isEmpty()) {
        m_shown.resize(m_all.size());
        std::iota(m_shown.begin(), m_shown.end(), 0);
        return;
    }
    const QString wanted = m_category ? QString::number(*m_category) : QString();
    m_shown.reserve(m_all.size());
    for (int i = 0; i < m_all.size(); ++i) {
        if (m_category && m_all.at(i).category != wanted)
            continue;
        if (!m_foldedSearch.isEmpty() && !matchesSearch(i))
            continue;
        m_shown.append(i);
    }
}

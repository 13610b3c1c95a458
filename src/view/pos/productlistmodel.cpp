#include "productlistmodel.h"
#include "database/dbthread.h"
#include "utils/searchtext.h"
#include "utils/tasks.h"

#include <QPointer>

namespace {
const QString kReading = QStringLiteral("Reading the products");
} // namespace

ProductListModel::ProductListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Products *product = cached(index.row());
    if (!product)
        requestPage(index.row() / kPageSize);
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return product ? product->name.value_or(QString()) : QString();
    case PriceTextRole:
        return product ? product->price + QStringLiteral(" AED") : QString();
    case ImageUrlRole:
        return product && m_imageBase ? *m_imageBase + product->image : QString();
    case CategoryRole:
        return product ? product->category : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductListModel::roleNames() const
{
    return {{NameRole, "name"}, {PriceTextRole, "priceText"}, {ImageUrlRole, "imageUrl"}, {CategoryRole, "category"}};
}

QCoro::Task<> ProductListModel::reload()
{
    advance();
    co_await readFirstPage(/*keepIfUnchanged=*/true);
}

void ProductListModel::setCategory(std::optional<qint64> category)
{
    if (category == m_category)
        return;
    m_category = category;
    advance();
    Tasks::detach(readFirstPage(false), kReading);
}

void ProductListModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    const QString folded = SearchText::fold(text.trimmed());
    if (folded != m_foldedSearch) {
        m_foldedSearch = folded;
        advance();
        Tasks::detach(readFirstPage(false), kReading);
    }
    emit searchTextChanged();
}

void ProductListModel::setImageBase(const QString &base)
{
    if (m_imageBase == base)
        return;
    m_imageBase = base;
    if (m_count > 0)
        emit dataChanged(index(0), index(m_count - 1), {ImageUrlRole});
}

QCoro::Task<> ProductListModel::settled()
{
    // Reads run on the database thread in the order they were started, and
    // their answers come back in that order: once a read started now has
    // answered, every earlier one has been shown (or dropped).
    const auto nothing = [](SqlConnection &) {};
    co_await DbCall<void>(nothing);
}

std::optional<Products> ProductListModel::productAt(int row) const
{
    if (row < 0 || row >= m_count)
        return std::nullopt;
    const Products *product = cached(row);
    return product ? std::optional<Products>(*product) : std::nullopt;
}

QCoro::Task<std::optional<Products>> ProductListModel::productByCode(QString code)
{
    co_return co_await ProductWindowReader::byCode(code);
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

void ProductListModel::advance()
{
    ++m_generation;
    *m_latest = m_generation;
}

ProductFilter ProductListModel::filter() const
{
    ProductFilter f;
    if (m_category)
        f.category = QString::number(*m_category);
    f.search = m_foldedSearch;
    return f;
}

const Products *ProductListModel::cached(int row) const
{
    const int page = row / kPageSize;
    const auto found = m_pages.constFind(page);
    if (found == m_pages.cend() || row % kPageSize >= found->size())
        return nullptr;
    if (m_recent.constLast() != page) {
        m_recent.removeOne(page);
        m_recent.append(page);
    }
    return &found->at(row % kPageSize);
}

void ProductListModel::requestPage(int page) const
{
    // A page whose read failed stays asked for: it is not read again (and
    // again, at every redraw) until what is shown changes.
    if (m_pending.contains(page))
        return;
    m_pending.insert(page);
    auto *self = const_cast<ProductListModel *>(this);
    Tasks::detach(self->readPage(page, m_generation), kReading);
}

QCoro::Task<> ProductListModel::readFirstPage(bool keepIfUnchanged)
{
    QPointer<ProductListModel> self(this);
    const quint64 generation = m_generation;
    const ProductFilter wanted = filter();
    const ProductWindowReader::StillWanted current = [latest = m_latest, generation] { return *latest == generation; };
    // The stored count changes only with the catalogue.
    const bool withStoredCount = keepIfUnchanged || !m_read;
    ProductWindow window = co_await ProductWindowReader::read(wanted, 0, kPageSize, withStoredCount, current);
    // A later change of what is shown has started a read of its own.
    if (!self || generation != m_generation)
        co_return;
    show(std::move(window), keepIfUnchanged);
}

QCoro::Task<> ProductListModel::readPage(int page, quint64 generation)
{
    QPointer<ProductListModel> self(this);
    const ProductFilter wanted = filter();
    QList<Products> rows = co_await ProductWindowReader::rows(wanted, page * kPageSize, kPageSize);
    if (!self || generation != m_generation)
        co_return;
    m_pending.remove(page);
    const int first = page * kPageSize;
    const int last = std::min(m_count, first + int(rows.size())) - 1;
    keep(page, std::move(rows));
    if (last >= first)
        emit dataChanged(index(first), index(last));
}

void ProductListModel::show(ProductWindow window, bool keepIfUnchanged)
{
    if (!keepIfUnchanged && m_read)
        window.catalogueSize = m_catalogueSize;
    const bool unchanged = keepIfUnchanged && m_read && window.count == m_count
        && window.catalogueSize == m_catalogueSize && m_pages.value(0) == window.rows;
    if (unchanged) {
        // The rows past the first page are read again when next shown: they
        // may have changed all the same.
        m_pages.removeIf([](const auto &entry) { return entry.key() != 0; });
        m_recent.removeIf([](int page) { return page != 0; });
        m_pending.clear();
        if (m_count > kPageSize)
            emit dataChanged(index(kPageSize), index(m_count - 1));
        return;
    }
    beginResetModel();
    m_count = window.count;
    m_catalogueSize = window.catalogueSize;
    m_pages.clear();
    m_recent.clear();
    m_pending.clear();
    if (!window.rows.isEmpty())
        keep(0, std::move(window.rows));
    m_read = true;
    endResetModel();
    emit countChanged();
}

void ProductListModel::keep(int page, QList<Products> rows)
{
    m_pages.insert(page, std::move(rows));
    m_recent.removeOne(page);
    m_recent.append(page);
    while (m_recent.size() > kKeptPages)
        m_pages.remove(m_recent.takeFirst());
}

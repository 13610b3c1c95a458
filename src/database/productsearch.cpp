#include "productsearch.h"
#include "sqlconnection.h"
#include "utils/searchtext.h"

#include <algorithm>
#include <cstring>
#include <string_view>

ProductSearch::Stored ProductSearch::storedKeys(SqlConnection &c)
{
    Stored stored;
    // Each in a query of its own: SQLite answers a lone min() or max() of
    // the key from the table's tree, both together by reading every row.
    c.eachRow(QStringLiteral("SELECT (SELECT min(product_pk) FROM main.tbl_product), "
                             "(SELECT max(product_pk) FROM main.tbl_product)"),
              {}, [&stored](const NativeRow &row) {
                  if (!row.isNull(0))
                      stored.first = row.integer(0);
                  if (!row.isNull(1))
                      stored.last = row.integer(1);
              });
    return stored;
}

void ProductSearch::build(SqlConnection &c, const Stored &stored)
{
    clear();
    c.eachRow(QStringLiteral("SELECT product_pk, product_name, product_code, product_category FROM main.tbl_product "
                             "ORDER BY product_pk"),
              {}, [this](const NativeRow &row) {
                  Product product{};
                  product.key = row.integer(0);
                  product.category = -1;
                  if (!row.isNull(3)) {
                      const QString category = row.value(3).toString();
                      qsizetype at = m_categories.indexOf(category);
                      if (at < 0) {
                          m_categories.append(category);
                          at = m_categories.size() - 1;
                      }
                      product.category = qint32(at);
                  }
                  // A missing name or code folds to nothing: it matches no text.
                  product.name = quint32(m_text.size());
                  m_text.append(SearchText::foldUtf8(row.text(1)).toStdString());
                  product.code = quint32(m_text.size());
                  m_text.append(SearchText::foldUtf8(row.text(2)).toStdString());
                  product.end = quint32(m_text.size());
                  m_products.push_back(product);
              });
    m_built = true;
    m_stale = false;
    m_stored = stored;
}

const std::vector<qint64> &ProductSearch::remember(const QByteArray &folded, const std::optional<QString> &category)
{
    m_lastText = folded;
    m_lastCategory = category;
    m_lastValid = true;
    return m_lastKeys;
}

void ProductSearch::clear()
{
    m_built = false;
    m_stale = false;
    m_stored = {};
    m_products.clear();
    m_text.clear();
    m_categories.clear();
    m_lastValid = false;
    m_lastKeys.clear();
}

const std::vector<qint64> &ProductSearch::matches(SqlConnection &c, const QByteArray &folded,
                                                  const std::optional<QString> &category,
                                                  std::optional<int> storedCount)
{
    const Stored stored = storedKeys(c);
    if (!m_built || m_stale || stored != m_stored || (storedCount && *storedCount != int(m_products.size())))
        build(c, stored);
    if (m_lastValid && m_lastText == folded && m_lastCategory == category)
        return m_lastKeys;

    qint32 wanted = -1;
    if (category) {
        wanted = qint32(m_categories.indexOf(*category));
        if (wanted < 0) {
            m_lastKeys.clear();
            return remember(folded, category);
        }
    }
    m_lastKeys.clear();
    const std::string_view needle(folded.constData(), size_t(folded.size()));
    if (needle.size() < kScanFrom)
        eachProduct(needle, category ? wanted : -1);
    else
        scanText(needle, category ? wanted : -1);
    return remember(folded, category);
}

// A short text is met in most products: each product's name and code are
// tested in turn.
void ProductSearch::eachProduct(std::string_view needle, qint32 category)
{
    const std::string_view text(m_text);
    for (const Product &product : m_products) {
        if (category >= 0 && product.category != category)
            continue;
        const std::string_view name = text.substr(product.name, product.code - product.name);
        const std::string_view code = text.substr(product.code, product.end - product.code);
        if (name.find(needle) != std::string_view::npos || code.find(needle) != std::string_view::npos)
            m_lastKeys.push_back(product.key);
    }
}

// A longer one is rare: it is looked for in all the folded text at once,
// and each place it is found is taken for the product there, when it lies
// wholly inside that product's name or code.
void ProductSearch::scanText(std::string_view needle, qint32 category)
{
    const char *const text = m_text.data();
    const size_t size = m_text.size();
    size_t from = 0;
    while (from + needle.size() <= size) {
        const void *found = memmem(text + from, size - from, needle.data(), needle.size());
        if (!found)
            break;
        const auto at = quint32(static_cast<const char *>(found) - text);
        // The product whose text holds 'at': the last one starting at or before it.
        const auto product = std::prev(std::upper_bound(m_products.begin(), m_products.end(), at,
                                                        [](quint32 at, const Product &p) { return at < p.name; }));
        const quint32 end = quint32(at + needle.size());
        const bool inName = at >= product->name && end <= product->code;
        const bool inCode = at >= product->code && end <= product->end;
        if (!inName && !inCode) {
            from = at + 1;
            continue;
        }
        if (category < 0 || product->category == category)
            m_lastKeys.push_back(product->key);
        from = product->end; // the next product
    }
}

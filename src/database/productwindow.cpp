#include "productwindow.h"
#include "databasehelper.h"
#include "dbthread.h"
#include "productsearch.h"
#include "sqlconnection.h"

namespace {

// rowsOf reads these columns by position, so their order must match the arguments of
// DatabaseHelper::productFrom.
const QString kColumns = QStringLiteral("SELECT p.product_id, p.product_name, p.product_code, p.product_price, "
                                        "p.product_category, p.product_image, p.product_vat");

// The statements of a filter without search, with their bound values. The
// category is only ever bound, never written into a statement.
struct Selection
{
    QString count; // SELECT count(*) ...; empty: every stored product
    QString rows;  // SELECT <columns> ... ORDER BY <key>
    QVariantList binds;
};

Selection selection(const ProductFilter &filter)
{
    Selection s;
    QString where;
    if (filter.category) {
        where = QStringLiteral(" WHERE p.product_category = ?");
        s.binds << *filter.category;
        s.count = QStringLiteral("SELECT count(*) FROM main.tbl_product p") + where;
    }
    s.rows = kColumns + QStringLiteral(" FROM main.tbl_product p") + where + QStringLiteral(" ORDER BY p.product_pk");
    return s;
}

Products productOf(const NativeRow &row)
{
    return DatabaseHelper::productFrom(row.value(0), row.value(1), row.value(2), row.value(3), row.value(4),
                                       row.value(5), row.value(6));
}

int countOf(SqlConnection &c, const QString &sql, const QVariantList &binds)
{
    int count = 0;
    c.eachRow(sql, binds, [&count](const NativeRow &row) { count = row.value(0).toInt(); });
    return count;
}

int storedCount(SqlConnection &c)
{
    return countOf(c, QStringLiteral("SELECT count(*) FROM main.tbl_product"), {});
}

QList<Products> rowsOf(SqlConnection &c, const QString &sql, QVariantList binds, int offset, int limit)
{
    binds << limit << offset;
    QList<Products> result;
    result.reserve(limit);
    c.eachRow(sql + QStringLiteral(" LIMIT ? OFFSET ?"), binds,
              [&result](const NativeRow &row) { result.append(productOf(row)); });
    return result;
}

// The products of the search's keys from 'offset' on, each read by its key
// (a key whose row has gone since is passed over).
QList<Products> rowsOf(SqlConnection &c, const std::vector<qint64> &keys, int offset, int limit)
{
    static const QString byKey = kColumns + QStringLiteral(" FROM main.tbl_product p WHERE p.product_pk = ?");
    QList<Products> result;
    for (size_t i = size_t(std::max(offset, 0)); i < keys.size() && result.size() < limit; ++i)
        c.eachRow(byKey, {keys[i]}, [&result](const NativeRow &row) { result.append(productOf(row)); });
    return result;
}

const std::vector<qint64> &searched(SqlConnection &c, const ProductFilter &filter, std::optional<int> storedCount)
{
    return c.productSearch().matches(c, filter.search.toUtf8(), filter.category, storedCount);
}

} // namespace

namespace ProductWindowReader {

QCoro::Task<ProductWindow> read(ProductFilter filter, int offset, int limit, bool withStoredCount, StillWanted wanted)
{
    const auto job = [filter, offset, limit, withStoredCount, wanted](SqlConnection &c) {
        ProductWindow window;
        if (wanted && !wanted()) {
            window.skipped = true;
            return window;
        }
        const bool search = !filter.search.isEmpty();
        const Selection s = selection(filter);
        std::optional<int> stored;
        if (withStoredCount || (!search && s.count.isEmpty()))
            stored = storedCount(c);
        window.catalogueSize = stored.value_or(0);
        if (search) {
            const std::vector<qint64> &keys = searched(c, filter, stored);
            window.count = int(keys.size());
            window.rows = rowsOf(c, keys, offset, limit);
            return window;
        }
        window.count = s.count.isEmpty() ? *stored : countOf(c, s.count, s.binds);
        if (window.count > offset)
            window.rows = rowsOf(c, s.rows, s.binds, offset, limit);
        return window;
    };
    co_return co_await DbCall<ProductWindow>(job);
}

QCoro::Task<QList<Products>> rows(ProductFilter filter, int offset, int limit)
{
    const auto job = [filter, offset, limit](SqlConnection &c) {
        if (!filter.search.isEmpty())
            return rowsOf(c, searched(c, filter, std::nullopt), offset, limit);
        const Selection s = selection(filter);
        return rowsOf(c, s.rows, s.binds, offset, limit);
    };
    co_return co_await DbCall<QList<Products>>(job);
}

QCoro::Task<std::optional<Products>> byCode(QString code)
{
    const auto job = [code](SqlConnection &c) -> std::optional<Products> {
        QList<Products> found = rowsOf(c,
                                       kColumns
                                           + QStringLiteral(" FROM main.tbl_product p WHERE p.product_code = ? "
                                                            "ORDER BY p.product_pk"),
                                       {code}, 0, 1);
        return found.isEmpty() ? std::nullopt : std::optional<Products>(found.takeFirst());
    };
    co_return co_await DbCall<std::optional<Products>>(job);
}

} // namespace ProductWindowReader

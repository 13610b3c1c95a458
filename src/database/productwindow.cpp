#include "productwindow.h"
#include "databasehelper.h"
#include "dbthread.h"
#include "productsearch.h"

namespace {

const QString kColumns = QStringLiteral("p.product_id, p.product_name, p.product_code, p.product_price, "
                                        "p.product_category, p.product_image, p.product_vat");

// The FROM and WHERE of a filter, with their bound values. The category and
// the search text are only ever bound, never written into the statement.
struct Selection
{
    QString from;
    QVariantList binds;
};

Selection selection(SqlConnection &c, const ProductFilter &filter)
{
    Selection s{QStringLiteral(" FROM main.tbl_product p"), {}};
    QStringList conditions;
    if (!filter.search.isEmpty()) {
        ProductSearch::ensure(c);
        s.from += QStringLiteral(" JOIN temp.tbl_productsearch s ON s.productsearch_pk = p.product_pk");
        conditions << QStringLiteral("(instr(s.productsearch_name, ?) > 0 OR instr(s.productsearch_code, ?) > 0)");
        s.binds << filter.search << filter.search;
    }
    if (filter.category) {
        conditions << QStringLiteral("p.product_category = ?");
        s.binds << *filter.category;
    }
    if (!conditions.isEmpty())
        s.from += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return s;
}

int countOf(SqlConnection &c, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = c.exec(sql, binds);
    return query.next() ? query.value(0).toInt() : 0;
}

QList<Products> rowsOf(SqlConnection &c, const Selection &s, int offset, int limit)
{
    QVariantList binds = s.binds;
    binds << limit << offset;
    QSqlQuery query = c.exec(QStringLiteral("SELECT ") + kColumns + s.from
                                 + QStringLiteral(" ORDER BY p.product_pk LIMIT ? OFFSET ?"),
                             binds);
    QList<Products> result;
    result.reserve(limit);
    while (query.next())
        result.append(DatabaseHelper::productFrom(query.value(0), query.value(1), query.value(2), query.value(3),
                                                  query.value(4), query.value(5), query.value(6)));
    return result;
}

} // namespace

namespace ProductWindowReader {

QCoro::Task<ProductWindow> read(ProductFilter filter, int offset, int limit)
{
    const auto job = [filter, offset, limit](SqlConnection &c) {
        ProductWindow window;
        const Selection s = selection(c, filter);
        window.catalogueSize = countOf(c, QStringLiteral("SELECT count(*) FROM main.tbl_product"), {});
        const bool filtered = !s.binds.isEmpty();
        window.count = filtered ? countOf(c, QStringLiteral("SELECT count(*)") + s.from, s.binds) : window.catalogueSize;
        if (window.count > offset)
            window.rows = rowsOf(c, s, offset, limit);
        return window;
    };
    co_return co_await DbCall<ProductWindow>(job);
}

QCoro::Task<QList<Products>> rows(ProductFilter filter, int offset, int limit)
{
    const auto job = [filter, offset, limit](SqlConnection &c) { return rowsOf(c, selection(c, filter), offset, limit); };
    co_return co_await DbCall<QList<Products>>(job);
}

QCoro::Task<std::optional<Products>> byCode(QString code)
{
    const auto job = [code](SqlConnection &c) -> std::optional<Products> {
        const Selection s{QStringLiteral(" FROM main.tbl_product p WHERE p.product_code = ?"), {code}};
        QList<Products> found = rowsOf(c, s, 0, 1);
        return found.isEmpty() ? std::nullopt : std::optional<Products>(found.takeFirst());
    };
    co_return co_await DbCall<std::optional<Products>>(job);
}

} // namespace ProductWindowReader

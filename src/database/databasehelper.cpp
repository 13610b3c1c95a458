#include "databasehelper.h"
#include "dbthread.h"
#include "tilljournal.h"
#include "utils/errors.h"
#include "utils/log.h"
#include "utils/numbertext.h"

namespace {

const QString kCart = QStringLiteral("tbl_cart");
const QString kProduct = QStringLiteral("tbl_product");
const QString kGroup = QStringLiteral("tbl_group");
// IS instead of = lets a null category match the lines whose category is NULL; a comparison by =
// would yield NULL there and find no line.
const QString kCartKey = QStringLiteral("cart_productid = ? AND cart_productcat IS ?");

// An absent text becomes an invalid QVariant, while an empty text stays a string, so the two
// remain different values.
QVariant nullable(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// The reverse of nullable(): NULL gives nullopt and an empty text gives an empty string.
std::optional<QString> optionalText(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> optionalInt(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

// Text form of a stored number: shortest form for reals ("12.0"), the
// decimal writing for integers; text that is no number stays as it is.
QString numberText(const QVariant &value)
{
    // SQLite stores a type with each value, not with the column alone, so the type is decided here
    // value by value.
    switch (value.typeId()) {
    case QMetaType::Double:
        return NumberText::shortest(value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        // Integers take the same path as reals, so a stored 12 and a stored 12.0 give the same
        // text.
        return NumberText::shortest(double(value.toLongLong()));
    default:
        return value.toString();
    }
}

QDebug operator<<(QDebug debug, const Row &row)
{
    // nospace() changes the stream itself; the saver restores the caller's settings on return.
    QDebugStateSaver saver(debug);
    debug.nospace() << "{";
    for (const auto &[column, value] : row)
        debug << column << ": " << value.toString() << (column == row.constLast().first ? "" : ", ");
    debug << "}";
    return debug;
}

} // namespace

DatabaseHelper &DatabaseHelper::instance()
{
    static DatabaseHelper helper;
    return helper;
}

QCoro::Task<> DatabaseHelper::database()
{
    // The job does nothing but open the database, so a failure to open is rethrown at this
    // co_await and not in a later query.
    const auto job = [](SqlConnection &c) { c.database(); };
    co_await DbCall<void>(job);
}

// A QCoro::Task starts running when the method is called, not when it is awaited. The job is
// therefore queued during the call, which keeps the operations in call order.
QCoro::Task<qint64> DatabaseHelper::insertCart(Row row)
{
    qCInfo(lcTarvik) << "insertCart" << row;
    const auto job = [row](SqlConnection &c) { return c.insert(kCart, row); };
    co_return co_await DbCall<qint64>(job);
}

QCoro::Task<int> DatabaseHelper::updateCart(Row row, qint64 productId, std::optional<QString> category)
{
    const auto job = [row, productId, category](SqlConnection &c) {
        // The values fill the question marks of kCartKey by position: product id first, then
        // category.
        return c.update(kCart, row, kCartKey, {productId, nullable(category)});
    };
    co_return co_await DbCall<int>(job);
}

QCoro::Task<int> DatabaseHelper::deleteCart(qint64 productId, std::optional<QString> category)
{
    const auto job = [productId, category](SqlConnection &c) {
        return c.remove(kCart, kCartKey, {productId, nullable(category)});
    };
    co_return co_await DbCall<int>(job);
}

QCoro::Task<QList<CartProduct>> DatabaseHelper::queryCart()
{
    const auto job = [](SqlConnection &c) {
        QList<CartProduct> result;
        // cartProductFrom throws for a line without tax, so one such line makes the whole query
        // fail instead of being left out.
        for (const RowMap &row : c.select(QStringLiteral("SELECT * FROM tbl_cart")))
            result.append(cartProductFrom(row));
        return result;
    };
    auto lines = co_await DbCall<QList<CartProduct>>(job);
    qCInfo(lcTarvik) << "queryCart:" << lines.size() << "rows";
    co_return lines;
}

QCoro::Task<> DatabaseHelper::truncateCart()
{
    const auto job = [](SqlConnection &c) { c.exec(QStringLiteral("DELETE FROM tbl_cart")); };
    co_await DbCall<void>(job);
}

QCoro::Task<qint64> DatabaseHelper::insertProduct(Row row)
{
    const auto job = [row](SqlConnection &c) { return c.insert(kProduct, row); };
    co_return co_await DbCall<qint64>(job);
}

QCoro::Task<QList<Products>> DatabaseHelper::queryAllProduct()
{
    // Read by column position: a catalogue can hold tens of thousands of rows.
    const auto job = [](SqlConnection &c) {
        // The order of the columns is the order of productFrom's parameters; a column moved here
        // must move in the value() calls below too.
        QSqlQuery query = c.exec(QStringLiteral(
            "SELECT product_id, product_name, product_code, product_price, product_category, product_image, "
            "product_vat FROM tbl_product ORDER BY product_pk"));
        QList<Products> result;
        while (query.next())
            result.append(productFrom(query.value(0), query.value(1), query.value(2), query.value(3), query.value(4),
                                      query.value(5), query.value(6)));
        return result;
    };
    co_return co_await DbCall<QList<Products>>(job);
}

QCoro::Task<> DatabaseHelper::truncateProduct()
{
    const auto job = [](SqlConnection &c) { c.exec(QStringLiteral("DELETE FROM tbl_product")); };
    co_await DbCall<void>(job);
}

QCoro::Task<qint64> DatabaseHelper::insertGroup(Row row)
{
    const auto job = [row](SqlConnection &c) { return c.insert(kGroup, row); };
    co_return co_await DbCall<qint64>(job);
}

QCoro::Task<QList<Groups>> DatabaseHelper::queryAllGroups()
{
    const auto job = [](SqlConnection &c) {
        QList<Groups> result;
        for (const RowMap &row : c.select(QStringLiteral("SELECT * FROM tbl_group ORDER BY group_id")))
            result.append(groupFrom(row));
        return result;
    };
    co_return co_await DbCall<QList<Groups>>(job);
}

QCoro::Task<> DatabaseHelper::truncateGroup()
{
    const auto job = [](SqlConnection &c) { c.exec(QStringLiteral("DELETE FROM tbl_group")); };
    co_await DbCall<void>(job);
}

QString DatabaseHelper::createTableStatement(const QString &name, const QList<Table> &columns)
{
    // The key column is the table name followed by _id. queryAllTableData sorts by that name, so
    // the two must stay in step.
    QString columnText = SqlConnection::identifier(name) + QStringLiteral("_id  INTEGER PRIMARY KEY autoincrement,");
    for (const Table &column : columns)
        columnText +=
            SqlConnection::identifier(column.columnName) + u' ' + column.dataType + u' ' + column.nullSpec + u',';
    // Each column, the key included, was added with a comma behind it; SQL allows none before the
    // closing bracket.
    if (!columnText.isEmpty())
        columnText.chop(1);
    return QStringLiteral("CREATE TABLE if not exists ") + name + QStringLiteral(" ( ") + columnText
        + QStringLiteral(" )");
}

QCoro::Task<bool> DatabaseHelper::createTable(QString name, QList<Table> columns)
{
    try {
        // The statement is built inside the job, so an error in building it comes back through the
        // co_await just like an error in running it, and both end as false.
        const auto job = [name, columns](SqlConnection &c) { c.exec(createTableStatement(name, columns)); };
        co_await DbCall<void>(job);
        co_return true;
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "createTable" << name << "failed:" << describeError(std::current_exception());
        co_return false;
    }
}

QCoro::Task<qint64> DatabaseHelper::insertTable(Row row, QString table)
{
    const auto job = [row, table](SqlConnection &c) { return c.insert(table, row); };
    co_return co_await DbCall<qint64>(job);
}

QCoro::Task<QList<RowMap>> DatabaseHelper::queryAllTableData(QString table)
{
    const auto job = [table](SqlConnection &c) {
        // A bound parameter can stand only for a value, so the table name has to be part of the
        // statement text and goes through identifier() first. One arg() call replaces both
        // markers.
        return c.select(QStringLiteral("SELECT * FROM %1 ORDER BY %1_id").arg(SqlConnection::identifier(table)));
    };
    co_return co_await DbCall<QList<RowMap>>(job);
}

QCoro::Task<QList<RowMap>> DatabaseHelper::queryAllTableWhereData(QVariant orderId)
{
    const auto job = [orderId](SqlConnection &c) {
        return c.select(
            QStringLiteral("SELECT * FROM tbl_orderproduct WHERE order_id = ? ORDER BY tbl_orderproduct_id"),
            {orderId});
    };
    co_return co_await DbCall<QList<RowMap>>(job);
}

QCoro::Task<int> DatabaseHelper::deleteTableData(qint64 key)
{
    const auto job = [key](SqlConnection &c) {
        return c.remove(QStringLiteral("tbl_datalist"), QStringLiteral("tbl_datalist_id=?"), {key});
    };
    co_return co_await DbCall<int>(job);
}

QCoro::Task<> DatabaseHelper::truncateTable(QString table)
{
    const auto job = [table](SqlConnection &c) {
        c.exec(QStringLiteral("DELETE FROM ") + SqlConnection::identifier(table));
    };
    co_await DbCall<void>(job);
}

QCoro::Task<QStringList> DatabaseHelper::tableColumns(QString table)
{
    const auto job = [table](SqlConnection &c) {
        QStringList columns;
        auto query = c.exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
        while (query.next())
            columns.append(query.value(0).toString());
        return columns;
    };
    co_return co_await DbCall<QStringList>(job);
}

QCoro::Task<int> DatabaseHelper::deleteTableDataUnsynced(qint64 key, QString sentKey)
{
    const auto job = [key, sentKey](SqlConnection &c) {
        auto mode = c.exec(QStringLiteral("PRAGMA synchronous"));
        const int previous = mode.next() ? mode.value(0).toInt() : 2;
        mode.finish();
        c.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        try {
            const int deleted = c.transaction([&] {
                const int rows = c.remove(QStringLiteral("tbl_datalist"), QStringLiteral("tbl_datalist_id=?"), {key});
                if (!sentKey.isEmpty())
                    TillJournal::setState(c, sentKey, {TillJournal::State::queued}, TillJournal::State::sent);
                return rows;
            });
            c.exec(QStringLiteral("PRAGMA synchronous=%1").arg(previous));
            return deleted;
        } catch (...) {
            c.exec(QStringLiteral("PRAGMA synchronous=%1").arg(previous));
            throw;
        }
    };
    co_return co_await DbCall<int>(job);
}

QCoro::Task<bool> DatabaseHelper::syncToDisk()
{
    const auto job = [](SqlConnection &c) {
        // One row: busy, frames in the log, frames checkpointed (-1, -1 when
        // there is no log: every commit was synced already).
        auto answer = c.exec(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));
        if (!answer.next())
            return false;
        const bool busy = answer.value(0).toInt() != 0;
        // An answer of 0, 12, 12 gives true; 0, 12, 9 gives false because three frames are still
        // only in the log. Without a log, -1 equals -1 and the result is true.
        return !busy && answer.value(1).toInt() == answer.value(2).toInt();
    };
    co_return co_await DbCall<bool>(job);
}

QCoro::Task<> DatabaseHelper::replaceRows(QList<TableRows> tables)
{
    const auto job = [tables](SqlConnection &c) { c.transaction([&] { replaceIn(c, tables); }); };
    co_await DbCall<void>(job);
}

void DatabaseHelper::replaceIn(SqlConnection &c, const QList<TableRows> &tables)
{
    for (const TableRows &entry : tables) {
        // The old rows go first, so new rows may reuse their keys. A table named twice in the list
        // ends up with the rows of its last entry only.
        c.exec(QStringLiteral("DELETE FROM ") + SqlConnection::identifier(entry.table));
        c.insertMany(entry.table, entry.rows);
    }
}

QCoro::Task<qint64> DatabaseHelper::countRows(QString table)
{
    const auto job = [table](SqlConnection &c) {
        auto query = c.exec(QStringLiteral("SELECT COUNT(*) FROM ") + SqlConnection::identifier(table));
        return query.next() ? query.value(0).toLongLong() : 0;
    };
    co_return co_await DbCall<qint64>(job);
}

void DatabaseHelper::closeForTesting()
{
    // Jobs posted earlier still run before the close, and the call returns only once the
    // connection is closed.
    DbThread::instance().runBlocking([](SqlConnection &c) { c.close(); });
}

CartProduct DatabaseHelper::cartProductFrom(const RowMap &row)
{
    CartProduct line;
    line.productId = row.value(QStringLiteral("cart_productid")).toLongLong();
    line.name = optionalText(row.value(QStringLiteral("cart_productname")));
    line.productCode = optionalText(row.value(QStringLiteral("cart_productcode")));
    line.category = optionalText(row.value(QStringLiteral("cart_productcat")));
    line.price = numberText(row.value(QStringLiteral("cart_productprice")));
    const QVariant image = row.value(QStringLiteral("cart_productimage"));
    // Only NULL is replaced; an empty image text stays empty.
    line.image = image.isNull() ? QStringLiteral("dummy.png") : image.toString();
    // A NULL count reads as 0, not as the default of 1 in CartProduct.
    line.count = row.value(QStringLiteral("cart_productcount")).toInt();
    const QVariant tax = row.value(QStringLiteral("cart_productTax"));
    // A cart line must carry its tax: NULL is an error here, whereas productFrom takes a NULL VAT
    // as 0.
    if (tax.isNull())
        throw FormatError(QString(), QStringLiteral("Invalid double"));
    line.tax = NumberText::parseDouble(tax.toString());
    return line;
}

Products DatabaseHelper::productFrom(const RowMap &row)
{
    // Picks the columns by name and passes them on by position, so both ways of reading a product
    // share the same defaults.
    return productFrom(row.value(QStringLiteral("product_id")), row.value(QStringLiteral("product_name")),
                       row.value(QStringLiteral("product_code")), row.value(QStringLiteral("product_price")),
                       row.value(QStringLiteral("product_category")), row.value(QStringLiteral("product_image")),
                       row.value(QStringLiteral("product_vat")));
}

Products DatabaseHelper::productFrom(const QVariant &id, const QVariant &name, const QVariant &code,
                                     const QVariant &price, const QVariant &category, const QVariant &image,
                                     const QVariant &vat)
{
    Products product;
    product.id = optionalInt(id);
    product.name = optionalText(name);
    product.code = optionalText(code);
    product.price = numberText(price);
    // "0" stands in for a missing category. Id, name and code have no such default and stay absent
    // when NULL.
    product.category = category.isNull() ? QStringLiteral("0") : category.toString();
    product.image = image.isNull() ? QStringLiteral("dummy.png") : image.toString();
    product.vat = vat.isNull() ? 0.0 : NumberText::parseDouble(vat.toString());
    // Not read from the table: each product starts with 0.
    product.isActive = 0;
    return product;
}

Groups DatabaseHelper::groupFrom(const RowMap &row)
{
    // The id comes from group_groupid, not from group_id, the column queryAllGroups sorts by.
    return Groups{optionalInt(row.value(QStringLiteral("group_groupid"))),
                  optionalText(row.value(QStringLiteral("group_name")))};
}

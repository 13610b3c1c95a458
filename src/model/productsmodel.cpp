#include "productsmodel.h"
#include "catalogue.h"
#include "offthread.h"
#include "database/databasehelper.h"

namespace {
const QString kTable = QStringLiteral("tbl_product");
const QString kRoute = QStringLiteral("listproduct");
}

QCoro::Task<QList<Products>> ProductsModel::productsOfflineData(QString outlet)
{
    const HttpResponse response = co_await Catalogue::download(kRoute, outlet);
    if (response.status != 200)
        co_return QList<Products>{};
    const QByteArray body = response.body;
    const auto decode = [body] { return Catalogue::decodeProducts(body); };
    co_return co_await OffThread::run(decode);
}

QCoro::Task<> ProductsModel::goToOfflineProduct(QString outlet)
{
    // Download and decode everything first; the stored catalogue is replaced
    // in one transaction only when all of it is good, so a failed refresh
    // leaves the previous catalogue whole.
    const HttpResponse response = co_await Catalogue::download(kRoute, outlet);
    QList<Row> rows;
    if (response.status == 200) {
        const QByteArray body = response.body;
        const auto decode = [body] { return Catalogue::productRows(Catalogue::decodeProducts(body)); };
        rows = co_await OffThread::run(decode);
    }
    QList<DatabaseHelper::TableRows> replacement;
    replacement.append({kTable, std::move(rows)});
    co_await DatabaseHelper::instance().replaceRows(std::move(replacement));
}

QCoro::Task<QList<Products>> ProductsModel::getProductOffline()
{
    co_return co_await DatabaseHelper::instance().queryAllProduct();
}

QCoro::Task<QList<Products>> ProductsModel::getProducts()
{
    co_return co_await getProductOffline();
}

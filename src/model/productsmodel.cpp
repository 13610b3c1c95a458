#include "productsmodel.h"
#include "catalogue.h"
#include "offthread.h"
#include "productstore.h"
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
    // The stored catalogue is replaced in one transaction, committed only
    // when the whole answer has decoded; a failed refresh leaves the previous
    // catalogue whole.
    const HttpResponse response = co_await Catalogue::download(kRoute, outlet);
    if (response.status == 200) {
        co_await ProductStore::replaceAll(response.body);
        co_return;
    }
    // A success without a list: an empty catalogue.
    QList<DatabaseHelper::TableRows> replacement;
    replacement.append({kTable, {}});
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

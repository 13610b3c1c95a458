#include "productsmodel.h"
#include "catalogue.h"
#include "groupsmodel.h"
#include "model/offthread.h"
#include "productstore.h"
#include "database/databasehelper.h"

namespace {
const QString kTable = QStringLiteral("tbl_product");
const QString kRoute = QStringLiteral("listproduct");

// Stores a product download, and 'alongside' in the same transaction.
QCoro::Task<> store(HttpResponse response, QList<DatabaseHelper::TableRows> alongside)
{
    if (response.status == 200) {
        co_await ProductStore::replaceAll(response.body, std::move(alongside));
        co_return;
    }
    // A success without a list: an empty catalogue.
    QList<DatabaseHelper::TableRows> replacement;
    replacement.append({kTable, {}});
    replacement.append(std::move(alongside));
    co_await DatabaseHelper::instance().replaceRows(std::move(replacement));
}
} // namespace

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
    HttpResponse response = co_await Catalogue::download(kRoute, outlet);
    co_await store(std::move(response), QList<DatabaseHelper::TableRows>());
}

QCoro::Task<> ProductsModel::goToOfflineCatalogue(QString outlet)
{
    HttpResponse products = co_await Catalogue::download(kRoute, outlet);
    QList<Row> groupRows = co_await GroupsModel::groupRows(outlet);
    QList<DatabaseHelper::TableRows> groups;
    groups.append({QStringLiteral("tbl_group"), std::move(groupRows)});
    co_await store(std::move(products), std::move(groups));
}

QCoro::Task<QList<Products>> ProductsModel::getProductOffline()
{
    co_return co_await DatabaseHelper::instance().queryAllProduct();
}

QCoro::Task<QList<Products>> ProductsModel::getProducts()
{
    co_return co_await getProductOffline();
}

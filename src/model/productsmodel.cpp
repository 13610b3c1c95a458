#include "productsmodel.h"
#include "database/databasehelper.h"

// The download arrives with the catalogue refresh.
QCoro::Task<QList<Products>> ProductsModel::productsOfflineData(QString)
{
    co_return QList<Products>{};
}

QCoro::Task<> ProductsModel::goToOfflineProduct(QString)
{
    co_return;
}

QCoro::Task<QList<Products>> ProductsModel::getProductOffline()
{
    co_return co_await DatabaseHelper::instance().queryAllProduct();
}

QCoro::Task<QList<Products>> ProductsModel::getProducts()
{
    co_return co_await getProductOffline();
}

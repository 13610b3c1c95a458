// The outlet's product catalogue: downloaded from the backend into
// tbl_product, read from there by the selling screen.
#pragma once
#include "database/products.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class ProductsModel
{
public:
    // The outlet's products as the backend lists them.
    static QCoro::Task<QList<Products>> productsOfflineData(QString outlet);
    // Replaces tbl_product with the outlet's catalogue: downloaded and decoded
    // first, then stored in one transaction; on any failure the stored
    // catalogue stays as it was and the error reaches the caller. A success
    // status other than 200 stores an empty catalogue.
    static QCoro::Task<> goToOfflineProduct(QString outlet);
    // The catalogue refresh: tbl_product and tbl_group replaced together, in
    // one transaction, once both lists are downloaded (products first) and
    // decoded. A failure, or a crash at any point, leaves both as they were:
    // new products never meet old groups.
    static QCoro::Task<> goToOfflineCatalogue(QString outlet);
    // The stored catalogue, in download order.
    static QCoro::Task<QList<Products>> getProductOffline();
    static QCoro::Task<QList<Products>> getProducts();
};

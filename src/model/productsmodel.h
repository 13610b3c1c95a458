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
    // Replaces tbl_product with the outlet's catalogue.
    static QCoro::Task<> goToOfflineProduct(QString outlet);
    // The stored catalogue, in download order.
    static QCoro::Task<QList<Products>> getProductOffline();
    static QCoro::Task<QList<Products>> getProducts();
};

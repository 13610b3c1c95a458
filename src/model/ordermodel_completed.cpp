#include "ordermodel.h"

// Completed orders arrive with the order history.
QCoro::Task<QList<Order>> OrderModel::getOrderData() { co_return QList<Order>{}; }
QCoro::Task<QList<Order>> OrderModel::getOrder() { co_return QList<Order>{}; }
QCoro::Task<> OrderModel::createOrder() { co_return; }
QCoro::Task<> OrderModel::createOrderProduct() { co_return; }

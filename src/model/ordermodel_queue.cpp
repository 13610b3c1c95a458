#include "ordermodel.h"

// The offline queue arrives with checkout.
QCoro::Task<> OrderModel::createDataList() { co_return; }
QCoro::Task<> OrderModel::addData(Json, QString) { co_return; }
QCoro::Task<std::optional<Json>> OrderModel::getData(QString) { co_return std::nullopt; }
QCoro::Task<> OrderModel::removeData(QString) { co_return; }
QCoro::Task<> OrderModel::fetchData() { co_return; }
QCoro::Task<> OrderModel::fetchDataBG() { co_return; }
QCoro::Task<> OrderModel::removeAllOrder() { co_return; }

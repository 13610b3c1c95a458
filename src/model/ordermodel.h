// Orders: placement (online post or offline queue), the offline queue and its
// synchronisation, and the completed orders with their local cache.
#pragma once
#include "order.h"
#include "utils/json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class OrderModel
{
public:
    // Placement: builds the order document from the cart and the payment
    // details; posts it online, queues it offline. Answers yes when the
    // backend accepted it or it was queued; empties the cart then.
    static QCoro::Task<bool> placeOrder(QString cardAmount, QString cardNumber, QString cardType, QString cashAmount,
                                        double discount, std::optional<double> discountedAmount, QString discountType,
                                        QString payType, double subtotal, std::optional<double> total,
                                        std::optional<double> totalTax);

    // The offline queue: rows of tbl_datalist, documents in "order.json".
    static QCoro::Task<> createDataList();
    static QCoro::Task<> addData(Json document, QString key);
    static QCoro::Task<std::optional<Json>> getData(QString key);
    static QCoro::Task<> removeData(QString key);
    // One synchronisation pass; fetchData says so when offline, fetchDataBG is silent.
    static QCoro::Task<> fetchData();
    static QCoro::Task<> fetchDataBG();
    static QCoro::Task<> removeAllOrder();

    // Completed orders: online downloaded and cached, offline from the cache.
    static QCoro::Task<QList<Order>> getOrderData();
    static QCoro::Task<QList<Order>> getOrder();
    static QCoro::Task<> createOrder();
    static QCoro::Task<> createOrderProduct();
};

// Orders: placement (online post or offline queue), the offline queue and its
// synchronisation, and the completed orders with their local cache.
#pragma once
#include "order.h"
#include "database/cartproduct.h"
#include "orderdocument.h"
#include "utils/json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// How a placement ended: the order was accepted or queued (the cart is
// empty); it was refused (closed POS session, an answer other than 2xx or
// 5xx; the cart stays); or nobody knows: the POST got no answer or a 5xx,
// and the backend may or may not have the order.
enum class PlacementOutcome { Placed, Refused, Unknown };

// One attempt at an order: the document's bytes and the key they are sent
// under. Sending the same attempt again can never create a second order at
// a backend that honours the key.
struct OrderAttempt
{
    QByteArray document;
    QString key;
    // What the document was made of, for the order's receipt.
    PaymentDetails payment;
    QList<CartProduct> cart;
    // The till's receipt number, given in the placement's transaction; 0
    // while the order is not placed or queued.
    qint64 receiptNumber = 0;
};

struct PlacementResult
{
    PlacementOutcome outcome = PlacementOutcome::Refused;
    OrderAttempt attempt;
};

class OrderModel
{
public:
    // Placement: builds the order document from the cart and the payment
    // details; posts it online, queues it offline. Answers yes when the
    // backend accepted it or it was queued; empties the cart then. A POST
    // without an answer ends with its error.
    static QCoro::Task<bool> placeOrder(PaymentDetails payment);
    // The same, telling a refusal from an unknown outcome; a POST without
    // an answer is an unknown outcome here, not an error.
    static QCoro::Task<PlacementResult> place(PaymentDetails payment);
    // An attempt whose outcome is unknown, sent again: the same bytes under
    // the same key. Placed empties the cart.
    static QCoro::Task<PlacementResult> resend(OrderAttempt attempt);
    // An attempt whose outcome is unknown, put into the offline queue under
    // its key (the queue pass sends it later, under that key); empties the
    // cart. Answers yes when queued.
    static QCoro::Task<bool> queueAttempt(OrderAttempt attempt);
    // The order whose placement got no answer and is not settled yet, kept
    // in the database across restarts (UnresolvedOrder); nothing when none.
    static QCoro::Task<std::optional<OrderAttempt>> unresolvedAttempt();
    // The cashier says the order without an answer was not placed: it is
    // no longer kept as such (its key stays with the cart's fingerprint, so
    // the same cart placed again unchanged still carries it).
    static QCoro::Task<> notPlaced(OrderAttempt attempt);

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

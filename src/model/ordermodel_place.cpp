#include "utils/notices.h"
#include "database/databasehelper.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "orderdocument.h"
#include "ordermodel.h"
#include "orderqueue.h"
#include "orderstore.h"
#include "ordertarget.h"
#include "pendingorderkey.h"
#include "posmodel.h"
#include "queuekey.h"
#include "utils/errors.h"
#include "utils/log.h"
#include <QCoreApplication>

namespace {

const char *const kCreated = QT_TRANSLATE_NOOP("OrderModel", "Order Created Successfully");

Row queueRow(const QString &key)
{
    return {{QStringLiteral("key"), key}};
}

QCoro::Task<bool> postOrder(QByteArray body, QString key)
{
    const bool sessionClosed = co_await Posmodel::getPosdata();
    if (sessionClosed) {
        Notices::post(QCoreApplication::translate("OrderModel", "No Pos session found"));
        co_return false;
    }
    const OrderTarget target = co_await OrderTarget::current();
    HttpClient client;
    const HttpResponse response = co_await client.postJson(target.address, body, target.headersFor(key));
    if (!OrderDocument::accepted(response.status)) {
        qCInfo(lcTarvik) << "order refused with status" << response.status;
        Notices::post(QCoreApplication::translate("OrderModel", "Order Creation fail"));
        co_return false;
    }
    // The backend has the order now: a cart that cannot be emptied must not
    // make the cashier place it again.
    try {
        co_await PendingOrderKey::emptyCart();
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "order accepted, but the cart could not be emptied:"
                                      << describeError(std::current_exception());
        Notices::post(QCoreApplication::translate("OrderModel", "The cart could not be emptied: remove its lines before the next order"));
        co_return true;
    }
    Notices::post(QCoreApplication::translate("OrderModel", kCreated));
    co_return true;
}

// Stores the document durably under the order's key, then writes the queue
// row and empties the cart in one transaction. A failure leaves the cart as
// it was (and at worst a document without a row, dropped by the next pass).
// The key is the one of the order's earlier attempts, if any; should another
// order's document hold it (a clock set back across a restart), the order
// takes a fresh key rather than touch that document.
QCoro::Task<bool> queueOrder(QByteArray body, QString key)
{
    co_await OrderModel::createDataList();
    QSet<QString> &pending = OrderQueue::pendingKeys();
    OrderStore &store = OrderStore::instance();
    std::exception_ptr failure;
    try {
        for (;;) {
            pending.insert(key);
            const bool stored = co_await store.putNew(key, body);
            if (stored)
                break;
            pending.remove(key);
            qCWarning(lcTarvik).noquote() << "queue key" << key << "holds another order; a fresh key is taken";
            key = QueueKey::next();
        }
        const Row row = queueRow(key);
        co_await PendingOrderKey::queueAndEmptyCart(row, OrderQueue::kTable);
    } catch (...) {
        failure = std::current_exception();
    }
    pending.remove(key);
    if (failure) {
        try {
            const QStringList keys(key);
            co_await store.remove(keys);
        } catch (...) {
        }
        std::rethrow_exception(failure);
    }
    qCInfo(lcTarvik).noquote() << "order queued as" << key;
    Notices::post(QCoreApplication::translate("OrderModel", kCreated));
    co_return true;
}

// What the cashier is told when the order could not be saved locally.
QString notPlacedText(const StorageError &error)
{
    switch (error.cause()) {
    case StorageError::Cause::DiskFull:
        return QCoreApplication::translate("OrderModel", "Order not placed: the disk is full");
    case StorageError::Cause::Damaged:
        return QCoreApplication::translate("OrderModel", "Order not placed: the local database is damaged");
    case StorageError::Cause::Other:
        break;
    }
    return QCoreApplication::translate("OrderModel", "Order not placed: the device cannot save its data");
}

QCoro::Task<bool> place(PaymentDetails payment)
{
    const QList<CartProduct> cart = co_await DatabaseHelper::instance().queryCart();
    if (cart.isEmpty())
        throw TarvikError(QStringLiteral("cannot place an order: the cart is empty"));
    const QByteArray body = JsonUtil::dump(OrderDocument::build(payment, cart));
    // The same key for every attempt at this order, online or queued.
    const QString key = co_await PendingOrderKey::forPlacement(body);

    const bool connected = co_await Networking::checkConnectivity();
    if (connected)
        co_return co_await postOrder(body, key);
    co_return co_await queueOrder(body, key);
}

} // namespace

QCoro::Task<bool> OrderModel::placeOrder(QString cardAmount, QString cardNumber, QString cardType, QString cashAmount,
                                         double discount, std::optional<double> discountedAmount, QString discountType,
                                         QString payType, double subtotal, std::optional<double> total,
                                         std::optional<double> totalTax)
{
    const PaymentDetails payment{cardAmount, cardNumber, cardType, cashAmount, discount, discountedAmount,
                                 discountType, payType, subtotal, total, totalTax};
    (void)OrderDocument::head(payment); // the amounts are checked before anything else
    // A local read or write that fails leaves the cart as it was and is
    // told to the cashier; the caller still gets the error.
    try {
        co_return co_await place(payment);
    } catch (const StorageError &error) {
        qCWarning(lcTarvik).noquote() << "order not placed:" << error.message();
        Notices::post(notPlacedText(error));
        throw;
    }
}

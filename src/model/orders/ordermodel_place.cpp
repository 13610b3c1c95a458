#include "utils/notices.h"
#include "database/databasehelper.h"
#include "networking/connectionstate.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "orderdocument.h"
#include "orderjournal.h"
#include "ordermodel.h"
#include "orderqueue.h"
#include "orderstore.h"
#include "ordertarget.h"
#include "pendingorderkey.h"
#include "placements.h"
#include "model/outlet/posmodel.h"
#include "queuekey.h"
#include "unresolvedorder.h"
#include "networking/credentialstore.h"
#include "utils/errors.h"
#include "utils/log.h"
#include <QCoreApplication>

namespace {

const char *const kCreated = QT_TRANSLATE_NOOP("OrderModel", "Order Created Successfully");

Row queueRow(const QString &key)
{
    return {{QStringLiteral("key"), key}};
}

// What a POST of an order came to: its outcome and, when no answer came
// at all, the transport error. 'notSent': the session lookup before it got
// no answer, so nothing went out and the order can be queued.
struct PostResult
{
    PlacementOutcome outcome = PlacementOutcome::Refused;
    std::exception_ptr noAnswer;
    bool notSent = false;
    qint64 receiptNumber = 0; // the till's number, once placed
    QString key{};            // the key it was placed or queued under, once placed
};

// An order in the queue: the key it is queued under (the attempt's, or a
// fresh one when another order's document held that) and its receipt number.
struct Queued
{
    QString key;
    qint64 receiptNumber = 0;
};

// The POS session asked before an order is posted, and where it goes.
struct SessionLookup
{
    enum class State { Open, Closed, NoAnswer, Failed };
    State state = State::Failed;
    OrderTarget target;
};

// A lookup that got no answer (refused, reset, a bound ran out, a 5xx) is a
// backend that stopped answering since its last call; one answered with
// another error, or with an answer that cannot be read, names no session.
QCoro::Task<SessionLookup> lookUpSession()
{
    using State = SessionLookup::State;
    try {
        const bool closed = co_await Posmodel::getPosdata();
        if (closed)
            co_return SessionLookup{State::Closed, {}};
        const OrderTarget target = co_await OrderTarget::current();
        co_return SessionLookup{State::Open, target};
    } catch (const HttpError &error) {
        qCWarning(lcTarvik).noquote() << "order placement: the POS session lookup failed:" << error.message();
        const bool noAnswer = error.status() == 0 || error.status() >= 500;
        co_return SessionLookup{noAnswer ? State::NoAnswer : State::Failed, {}};
    } catch (const JsonError &error) {
        qCWarning(lcTarvik).noquote() << "order placement: the POS session answer cannot be read:" << error.message();
        co_return SessionLookup{State::Failed, {}};
    }
}

// A refusal settles the order: it was not placed.
QCoro::Task<> forgetRefused(QString key)
{
    try {
        co_await UnresolvedOrder::forget();
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "order" << key << "was refused, but is still marked as without an answer:"
                                      << describeError(std::current_exception());
    }
}

// The journal row of an order the backend accepted, written with the
// emptying of the cart; should that fail, the row alone. Tells the cashier.
// Answers the receipt number (0 when not even the row could be written).
QCoro::Task<qint64> recordAccepted(OrderAttempt attempt)
{
    const JournalOrder order = co_await OrderJournal::entry(attempt);
    try {
        const qint64 receipt = co_await PendingOrderKey::emptyCart(order);
        Notices::post(QCoreApplication::translate("OrderModel", kCreated));
        co_return receipt;
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "order accepted, but the cart could not be emptied:"
                                      << describeError(std::current_exception());
    }
    Notices::post(QCoreApplication::translate("OrderModel",
                                              "The cart could not be emptied: remove its lines before the next order"));
    try {
        co_return co_await PendingOrderKey::recordPlaced(order);
    } catch (...) {
        qCCritical(lcTarvik).noquote() << "order" << attempt.key
                                       << "accepted, but it is not in the till's journal either:"
                                       << describeError(std::current_exception());
    }
    co_return 0;
}

QCoro::Task<PostResult> postOrder(OrderAttempt attempt)
{
    const SessionLookup session = co_await lookUpSession();
    switch (session.state) {
    case SessionLookup::State::Open:
        break;
    case SessionLookup::State::NoAnswer:
        co_return PostResult{PlacementOutcome::Refused, {}, true};
    case SessionLookup::State::Closed:
    case SessionLookup::State::Failed:
        Notices::post(QCoreApplication::translate("OrderModel", "No Pos session found"));
        co_return PostResult{};
    }
    // From here the order may reach the backend: its key and the mark of an
    // order without an answer are on the disk before it leaves.
    co_await PendingOrderKey::beforeSending(attempt);
    HttpResponse response;
    try {
        HttpClient client;
        response =
            co_await client.postJson(session.target.address, attempt.document, session.target.headersFor(attempt.key));
    } catch (const HttpError &) {
        // The order may have reached the backend before the line dropped.
        co_return PostResult{PlacementOutcome::Unknown, std::current_exception()};
    }
    if (!OrderDocument::accepted(response.status)) {
        qCInfo(lcTarvik) << "order refused with status" << response.status;
        // A server error may come after the order was made.
        if (response.status >= 500 && response.status <= 599) {
            Notices::post(QCoreApplication::translate("OrderModel", "Order Creation fail"));
            co_return PostResult{PlacementOutcome::Unknown, {}};
        }
        co_await forgetRefused(attempt.key);
        if (OrderDocument::routeMissing(response.status, response.body))
            Notices::post(QCoreApplication::translate("OrderModel", "The backend's order address was not found"));
        else
            Notices::post(QCoreApplication::translate("OrderModel", "Order Creation fail"));
        co_return PostResult{};
    }
    // The backend has the order now: a cart that cannot be emptied must not
    // make the cashier place it again.
    const qint64 receipt = co_await recordAccepted(attempt);
    co_return PostResult{PlacementOutcome::Placed, {}, false, receipt, attempt.key};
}

// Stores the document durably under the order's key, then writes the queue
// row and empties the cart in one transaction. A failure leaves the cart as
// it was (and at worst a document without a row, dropped by the next pass).
// The key is the one of the order's earlier attempts, if any; should another
// order's document hold it (a clock set back across a restart), the order
// takes a fresh key rather than touch that document; answers the key it is
// queued under, which whoever follows the order must use from then on.
QCoro::Task<Queued> queueOrder(OrderAttempt attempt)
{
    const QByteArray body = attempt.document;
    QString key = attempt.key;
    co_await OrderModel::createDataList();
    QSet<QString> &pending = OrderQueue::pendingKeys();
    OrderStore &store = OrderStore::instance();
    std::exception_ptr failure;
    qint64 receipt = 0;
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
        attempt.key = key;
        const JournalOrder order = co_await OrderJournal::entry(attempt);
        receipt = co_await PendingOrderKey::queueAndEmptyCart(row, OrderQueue::kTable, order);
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
    co_return Queued{key, receipt};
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

// Posts the order; when the session lookup got no answer nothing was sent,
// and the order is queued under its key, as during a known outage.
QCoro::Task<PostResult> postOrQueue(OrderAttempt attempt)
{
    const PostResult posted = co_await postOrder(attempt);
    if (!posted.notSent)
        co_return posted;
    qCInfo(lcTarvik) << "the backend did not answer the POS session lookup: the order is queued";
    const Queued queued = co_await queueOrder(attempt);
    co_return PostResult{PlacementOutcome::Placed, {}, false, queued.receiptNumber, queued.key};
}

// Builds the attempt from the cart and places it: posted online, queued
// offline.
QCoro::Task<PostResult> placeAttempt(PaymentDetails payment, OrderAttempt &attempt)
{
    const QList<CartProduct> cart = co_await DatabaseHelper::instance().queryCart();
    if (cart.isEmpty())
        throw TarvikError(QStringLiteral("cannot place an order: the cart is empty"));
    attempt.document = JsonUtil::dump(OrderDocument::build(payment, cart));
    attempt.payment = payment;
    attempt.cart = cart;
    // The same key for every attempt at this order, online or queued.
    attempt.key = co_await PendingOrderKey::forPlacement(attempt.document);

    const bool connected = co_await Networking::checkConnectivity();
    // A backend that failed its last call (and has not answered since) gets
    // no attempt: the order is queued under its key, as offline.
    const bool backendUnreachable = ConnectionState::instance().backendUnreachable();
    if (connected && !backendUnreachable)
        co_return co_await postOrQueue(attempt);
    if (connected)
        qCInfo(lcTarvik) << "the backend is unreachable: the order is queued";
    const Queued queued = co_await queueOrder(attempt);
    co_return PostResult{PlacementOutcome::Placed, {}, false, queued.receiptNumber, queued.key};
}

// Runs a placement step. Every way it fails is told to the cashier (the
// cart stays as it was); the caller still gets the error.
template<typename T>
QCoro::Task<T> tellingFailures(QCoro::Task<T> step)
{
    try {
        co_return co_await std::move(step);
    } catch (const StorageError &error) {
        qCWarning(lcTarvik).noquote() << "order not placed:" << error.message();
        Notices::post(notPlacedText(error));
        throw;
    } catch (const CredentialStoreSilent &) {
        throw; // the store has said so
    } catch (const FormatError &error) {
        qCWarning(lcTarvik).noquote() << "order not placed:" << error.message() << error.source();
        Notices::post(
            QCoreApplication::translate("OrderModel", "Order not placed: an amount or a price is not a number"));
        throw;
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "order not placed:" << describeError(std::current_exception());
        Notices::post(QCoreApplication::translate("OrderModel", "Order not placed: something went wrong on this till"));
        throw;
    }
}

QCoro::Task<PostResult> amountsCheckedFirst(PaymentDetails payment, OrderAttempt &attempt)
{
    (void)OrderDocument::head(payment); // the amounts are checked before anything else
    co_return co_await placeAttempt(payment, attempt);
}

QCoro::Task<PostResult> checkedPlacement(PaymentDetails payment, OrderAttempt &attempt)
{
    auto placement = amountsCheckedFirst(payment, attempt);
    co_return co_await tellingFailures(std::move(placement));
}

// A placed order as its listeners know it: the key it was placed or queued
// under (a fresh one when its own was held) and its receipt number.
void settle(OrderAttempt &attempt, const PostResult &placed)
{
    if (!placed.key.isEmpty())
        attempt.key = placed.key;
    attempt.receiptNumber = placed.receiptNumber;
}

void logNoAnswer(const std::exception_ptr &error)
{
    if (error)
        qCWarning(lcTarvik).noquote() << "order sent, no answer:" << describeError(error);
}

} // namespace

QCoro::Task<bool> OrderModel::placeOrder(PaymentDetails payment)
{
    OrderAttempt attempt;
    const PostResult result = co_await checkedPlacement(payment, attempt);
    if (result.noAnswer)
        std::rethrow_exception(result.noAnswer);
    if (result.outcome == PlacementOutcome::Placed) {
        settle(attempt, result);
        Placements::tell(attempt);
    }
    co_return result.outcome == PlacementOutcome::Placed;
}

QCoro::Task<PlacementResult> OrderModel::place(PaymentDetails payment)
{
    PlacementResult placement;
    const PostResult result = co_await checkedPlacement(payment, placement.attempt);
    logNoAnswer(result.noAnswer);
    placement.outcome = result.outcome;
    if (result.outcome == PlacementOutcome::Placed) {
        settle(placement.attempt, result);
        Placements::tell(placement.attempt);
    }
    co_return placement;
}

QCoro::Task<PlacementResult> OrderModel::resend(OrderAttempt attempt)
{
    auto post = postOrQueue(attempt);
    const PostResult result = co_await tellingFailures(std::move(post));
    logNoAnswer(result.noAnswer);
    if (result.outcome == PlacementOutcome::Placed) {
        settle(attempt, result);
        Placements::tell(attempt);
    }
    co_return PlacementResult{result.outcome, attempt};
}

QCoro::Task<bool> OrderModel::queueAttempt(OrderAttempt attempt)
{
    auto queue = queueOrder(attempt);
    const Queued queued = co_await tellingFailures(std::move(queue));
    attempt.key = queued.key;
    attempt.receiptNumber = queued.receiptNumber;
    Placements::tell(attempt);
    co_return true;
}

QCoro::Task<std::optional<OrderAttempt>> OrderModel::unresolvedAttempt()
{
    co_return co_await UnresolvedOrder::load();
}

QCoro::Task<> OrderModel::notPlaced(OrderAttempt attempt)
{
    auto forget = UnresolvedOrder::forget();
    co_await tellingFailures(std::move(forget));
    qCInfo(lcTarvik).noquote() << "order" << attempt.key << "without an answer: the cashier says it was not placed";
}

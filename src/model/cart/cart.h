// The cart: its lines in the order they were added, the operations on them
// and their placement as an order. The application holds one (MyApp::cart);
// the selling screen, the cart panel, the payment form and the barcode
// scanner all work on it, and list models only mirror it.
//
// Operations run one after another through a queue, so an operation always
// starts from the cart as the one before left it; none of them makes the
// interface thread wait for the database. A line is told apart from the
// others by its product id together with its category.
//
// One placement of the cart runs at a time. While it runs, and while its
// outcome is unknown (the backend did not answer), the cart is locked: its
// operations change nothing until the outcome is settled by "Retry", by
// "Queue Order", or by the cashier's "Not placed: sell again". The unknown
// outcome is kept in the database with the order (UnresolvedOrder): the
// cart reads it back with its lines, so a logout, a restart or a crash
// leaves the cart locked as it was.
#pragma once
#include "database/cartproduct.h"
#include "model/orders/ordermodel.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class SerialQueue;

class Cart : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(int count READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(bool placing READ isPlacing NOTIFY placementChanged)
    Q_PROPERTY(bool unresolved READ isUnresolved NOTIFY placementChanged)

public:
    // The catalogue product whose item code is exactly the code, as the line
    // a tap on its tile adds.
    using ProductLookup = std::function<QCoro::Task<std::optional<CartProduct>>(QString code)>;
    // How an order is placed, resent and queued (OrderModel's operations
    // unless a caller, such as a test, passes its own).
    struct Placement
    {
        std::function<QCoro::Task<PlacementResult>(PaymentDetails)> place = &OrderModel::place;
        std::function<QCoro::Task<PlacementResult>(OrderAttempt)> resend = &OrderModel::resend;
        std::function<QCoro::Task<bool>(OrderAttempt)> queue = &OrderModel::queueAttempt;
        // The stored order without an answer, and its settling as not placed.
        std::function<QCoro::Task<std::optional<OrderAttempt>>()> unresolved = &OrderModel::unresolvedAttempt;
        std::function<QCoro::Task<>(OrderAttempt)> notPlaced = &OrderModel::notPlaced;
    };

    // One step of a placement: place, resend or queue.
    using Step = std::function<QCoro::Task<PlacementResult>()>;

    explicit Cart(QObject *parent = nullptr);
    ~Cart() override;

    [[nodiscard]] const QList<CartProduct> &lines() const { return m_lines; }
    [[nodiscard]] int lineCount() const { return int(m_lines.size()); }
    // Position of the first line with this product id and category; -1 when none.
    [[nodiscard]] int find(qint64 productId, const std::optional<QString> &category) const;

    // --- operations, each complete when applied (after those queued before it)
    // Reads the lines from the cart table, and the order without an answer
    // when one is stored (the cart is locked then).
    QCoro::Task<> getCart();
    // One unit of a tapped product: a matching line counts one more (and takes
    // the product's current name, price, image and tax), or a new line.
    QCoro::Task<> addToCart(CartProduct product);
    // One unit less of a line; a line at 0 is deleted.
    QCoro::Task<> removeProduct(CartProduct line);
    // A scanned code: one unit of the catalogue product whose item code is
    // exactly 'code', as a tap on its tile adds; an unknown code is told
    // ("Unknown code: <code>") and adds nothing.
    QCoro::Task<> addByCode(QString code);
    // Empties the cart table and the lines.
    QCoro::Task<> emptyCart();
    // Completes when every operation queued so far has ended.
    QCoro::Task<> settled();
    void setProductLookup(ProductLookup lookup) { m_lookup = std::move(lookup); }

    // --- in-memory changes of the lines; the operations write the cart
    // table and then make these.
    void setLines(QList<CartProduct> lines);
    void append(const CartProduct &line);
    void replace(int row, const CartProduct &line);
    void remove(int row);
    void clear() { setLines({}); }

    // --- placement
    [[nodiscard]] bool isPlacing() const { return m_placing; }
    [[nodiscard]] bool isUnresolved() const { return m_unresolved.has_value(); }
    [[nodiscard]] bool isLocked() const { return isPlacing() || isUnresolved(); }
    void setPlacement(Placement placement) { m_placement = std::move(placement); }
    // Places the cart as an order, after the operations queued before it.
    // Refused with an error while another placement runs or an outcome is
    // unknown. Placed: the lines are cleared. Unknown: the attempt is kept
    // and the cart stays locked.
    QCoro::Task<PlacementOutcome> place(PaymentDetails payment);
    // The unknown attempt sent again: the same bytes under the same key.
    QCoro::Task<PlacementOutcome> retry();
    // The unknown attempt queued under its key; Placed when it is queued.
    QCoro::Task<PlacementOutcome> queueUnresolved();
    // The cashier says the order without an answer was not placed: the cart
    // is unlocked and keeps its lines (placed again unchanged, it carries
    // the same key; changed, it is a new order, and a second one should the
    // backend have the first).
    QCoro::Task<> sellAgain();
    // The order without an answer, when there is one.
    [[nodiscard]] const std::optional<OrderAttempt> &unresolvedAttempt() const { return m_unresolved; }

signals:
    // Fine-grained changes, for the list models that mirror the lines.
    void lineInserted(int row);
    void lineChanged(int row);
    void lineRemoved(int row);
    void linesReset();
    // Any change of the lines.
    void linesChanged();
    void placementChanged();

private:
    QCoro::Task<> doGetCart();
    QCoro::Task<> doAddToCart(CartProduct product);
    QCoro::Task<> doRemoveProduct(CartProduct line);
    QCoro::Task<> doEmptyCart();
    // Runs one step of a placement with the cart marked as placing.
    QCoro::Task<PlacementOutcome> settle(Step step);
    [[nodiscard]] bool refusedWhileLocked(const char *what) const;
    void setPlacing(bool placing);

    QList<CartProduct> m_lines;
    SerialQueue *m_queue;
    ProductLookup m_lookup;
    Placement m_placement;
    bool m_placing = false;
    std::optional<OrderAttempt> m_unresolved;
};

#include "cart.h"
#include "database/databasehelper.h"
#include "model/till/shifts.h"
#include "model/till/tillrefusal.h"
#include "utils/errors.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "utils/numbertext.h"
#include "utils/serialqueue.h"

#include <QPointer>

namespace {

QVariant nullable(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// The tbl_cart row of a new line: one unit of the tapped product, its price
// text unchanged, its tax in shortest text form (5 is written 5.0).
Row cartRow(const CartProduct &product)
{
    return Row{
        {QStringLiteral("cart_productid"), product.productId},
        {QStringLiteral("cart_productcode"), nullable(product.productCode)},
        {QStringLiteral("cart_productcat"), nullable(product.category)},
        {QStringLiteral("cart_productname"), nullable(product.name)},
        {QStringLiteral("cart_productimage"), product.image},
        {QStringLiteral("cart_productprice"), product.price},
        {QStringLiteral("cart_productTax"), product.tax ? QVariant(NumberText::shortest(*product.tax)) : QVariant()},
        {QStringLiteral("cart_productcount"), 1},
    };
}

// A row that sets only the count.
Row countRow(int count)
{
    return Row{{QStringLiteral("cart_productcount"), count}};
}

// Awaits a statement issued earlier, writing its failure to the log.
QCoro::Task<> logFailure(QCoro::Task<int> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << what << "failed:" << describeError(std::current_exception());
    }
}

QCoro::Task<> runInto(Cart::Step step, PlacementResult &result)
{
    result = co_await step();
}

// An attempt queued counts as placed; one that could not be queued keeps
// its unknown outcome.
QCoro::Task<PlacementResult> queued(std::function<QCoro::Task<bool>(OrderAttempt)> queue, OrderAttempt attempt)
{
    const bool done = co_await queue(attempt);
    co_return PlacementResult{done ? PlacementOutcome::Placed : PlacementOutcome::Unknown, attempt};
}

} // namespace

Cart::Cart(QObject *parent)
    : QObject(parent)
    , m_queue(new SerialQueue(this))
{
}

Cart::~Cart() = default;

int Cart::find(qint64 productId, const std::optional<QString> &category) const
{
    for (int row = 0; row < m_lines.size(); ++row) {
        const CartProduct &line = m_lines.at(row);
        if (line.productId == productId && line.category == category)
            return row;
    }
    return -1;
}

// ---- operations ------------------------------------------------------------

bool Cart::refusedWhileLocked(const char *what) const
{
    if (!isLocked())
        return false;
    qCWarning(lcTarvik) << what << "refused: the cart is being placed or its placement has no answer yet";
    if (!isPlacing())
        Notices::post(tr("This cart's order got no answer: settle it on the payment screen"));
    return true;
}

QCoro::Task<> Cart::getCart()
{
    const SerialQueue::Job job = [this] { return doGetCart(); };
    co_await m_queue->run(job);
}

QCoro::Task<> Cart::addToCart(CartProduct product)
{
    if (refusedWhileLocked("adding to the cart"))
        co_return;
    const SerialQueue::Job job = [this, product] { return doAddToCart(product); };
    co_await m_queue->run(job);
}

QCoro::Task<> Cart::removeProduct(CartProduct line)
{
    if (refusedWhileLocked("removing from the cart"))
        co_return;
    const SerialQueue::Job job = [this, line] { return doRemoveProduct(line); };
    co_await m_queue->run(job);
}

QCoro::Task<> Cart::addByCode(QString code)
{
    std::optional<CartProduct> product;
    if (m_lookup) {
        const ProductLookup lookup = m_lookup;
        product = co_await lookup(code);
    }
    if (!product) {
        Notices::post(tr("Unknown code: %1").arg(code));
        co_return;
    }
    co_await addToCart(*product);
}

QCoro::Task<> Cart::emptyCart()
{
    if (refusedWhileLocked("emptying the cart"))
        co_return;
    const SerialQueue::Job job = [this] { return doEmptyCart(); };
    co_await m_queue->run(job);
}

QCoro::Task<> Cart::settled()
{
    co_await m_queue->settled();
}

QCoro::Task<> Cart::doGetCart()
{
    QPointer<Cart> self(this);
    QList<CartProduct> lines = co_await DatabaseHelper::instance().queryCart();
    std::optional<OrderAttempt> unresolved;
    if (!m_unresolved && m_placement.unresolved) {
        const auto read = m_placement.unresolved;
        try {
            unresolved = co_await read();
        } catch (...) {
            qCWarning(lcTarvik).noquote()
                << "the order without an answer cannot be read:" << describeError(std::current_exception());
        }
    }
    if (!self)
        co_return;
    setLines(std::move(lines));
    if (unresolved && !m_unresolved) {
        qCInfo(lcTarvik).noquote() << "order" << unresolved->key << "still has no answer: the cart stays locked";
        m_unresolved = std::move(unresolved);
        emit placementChanged();
    }
}

QCoro::Task<> Cart::doAddToCart(CartProduct product)
{
    QPointer<Cart> self(this);
    DatabaseHelper &db = DatabaseHelper::instance();
    const int row = find(product.productId, product.category);
    if (row >= 0) {
        // Only the count is written back; the line takes the tapped product's
        // current name, price, image and tax.
        CartProduct line = product;
        line.count = m_lines.at(row).count + 1;
        const Row countChange = countRow(line.count);
        co_await db.updateCart(countChange, line.productId, line.category);
        if (!self)
            co_return;
        replace(row, line);
        Notices::post(tr("Cart Updated"));
        co_return;
    }
    append(product);
    const Row newRow = cartRow(product);
    co_await db.insertCart(newRow);
    if (self)
        Notices::post(tr("New Product Added"));
}

QCoro::Task<> Cart::doRemoveProduct(CartProduct line)
{
    const int row = find(line.productId, line.category);
    if (row < 0)
        co_return;
    CartProduct updated = line;
    updated.name = line.name.value_or(QString());
    updated.count = m_lines.at(row).count - 1;

    // Both statements are issued now, the update first; the lines change
    // at once, without waiting for them.
    DatabaseHelper &db = DatabaseHelper::instance();
    const Row countChange = countRow(updated.count);
    const QString updateWhat = QStringLiteral("Updating a cart line");
    auto update = logFailure(db.updateCart(countChange, line.productId, line.category), updateWhat);
    if (updated.count > 0) {
        replace(row, updated);
        co_await std::move(update);
        co_return;
    }
    const QString removalWhat = QStringLiteral("Deleting a cart line");
    auto removal = logFailure(db.deleteCart(line.productId, line.category), removalWhat);
    remove(row);
    co_await std::move(update);
    co_await std::move(removal);
}

QCoro::Task<> Cart::doEmptyCart()
{
    QPointer<Cart> self(this);
    co_await DatabaseHelper::instance().truncateCart();
    if (self)
        clear();
}

// ---- lines in memory -------------------------------------------------------

void Cart::setLines(QList<CartProduct> lines)
{
    m_lines = std::move(lines);
    emit linesReset();
    emit linesChanged();
}

void Cart::append(const CartProduct &line)
{
    m_lines.append(line);
    emit lineInserted(int(m_lines.size()) - 1);
    emit linesChanged();
}

void Cart::replace(int row, const CartProduct &line)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row] = line;
    emit lineChanged(row);
    emit linesChanged();
}

void Cart::remove(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines.removeAt(row);
    emit lineRemoved(row);
    emit linesChanged();
}

// ---- placement -------------------------------------------------------------

void Cart::setPlacing(bool placing)
{
    if (m_placing == placing)
        return;
    m_placing = placing;
    emit placementChanged();
}

QCoro::Task<PlacementOutcome> Cart::place(PaymentDetails payment)
{
    if (isLocked())
        throw TarvikError(QStringLiteral("the cart is already being placed or waits for an answer"));
    // With cash control, no sale before a shift is opened with its float.
    try {
        co_await Shifts::requireForSale();
    } catch (const TillRefusal &refusal) {
        Notices::post(refusal.message());
        throw;
    }
    const Step step = [this, payment] { return m_placement.place(payment); };
    co_return co_await settle(step);
}

QCoro::Task<PlacementOutcome> Cart::retry()
{
    if (m_placing || !m_unresolved)
        throw TarvikError(QStringLiteral("no order without an answer to send again"));
    const OrderAttempt attempt = *m_unresolved;
    const Step step = [this, attempt] { return m_placement.resend(attempt); };
    co_return co_await settle(step);
}

QCoro::Task<PlacementOutcome> Cart::queueUnresolved()
{
    if (m_placing || !m_unresolved)
        throw TarvikError(QStringLiteral("no order without an answer to queue"));
    const OrderAttempt attempt = *m_unresolved;
    const auto queue = m_placement.queue;
    const Step step = [queue, attempt] { return queued(queue, attempt); };
    co_return co_await settle(step);
}

QCoro::Task<> Cart::sellAgain()
{
    if (m_placing || !m_unresolved)
        throw TarvikError(QStringLiteral("no order without an answer to give up"));
    QPointer<Cart> self(this);
    const OrderAttempt attempt = *m_unresolved;
    const auto notPlaced = m_placement.notPlaced;
    setPlacing(true);
    try {
        co_await notPlaced(attempt);
    } catch (...) {
        if (self)
            setPlacing(false);
        throw;
    }
    if (!self)
        co_return;
    m_unresolved.reset();
    m_placing = false;
    emit placementChanged();
}

QCoro::Task<PlacementOutcome> Cart::settle(Step step)
{
    QPointer<Cart> self(this);
    setPlacing(true);
    // In turn with the cart operations: the placement reads the cart as the
    // operations queued before it left it.
    PlacementResult result;
    try {
        const SerialQueue::Job job = [step, &result] { return runInto(step, result); };
        co_await m_queue->run(job);
    } catch (...) {
        // Nothing new is known: an unknown outcome stays unknown.
        if (self)
            setPlacing(false);
        throw;
    }
    if (!self)
        co_return result.outcome;
    switch (result.outcome) {
    case PlacementOutcome::Placed:
        m_unresolved.reset();
        clear();
        break;
    case PlacementOutcome::Refused:
        m_unresolved.reset();
        break;
    case PlacementOutcome::Unknown:
        m_unresolved = result.attempt;
        break;
    }
    m_placing = false;
    emit placementChanged();
    co_return result.outcome;
}

#include "refusedorderspage.h"
#include "model/orders/ordermodel.h"
#include "model/catalogue/productsmodel.h"
#include "utils/errors.h"
#include "utils/log.h"
#include "utils/tasks.h"

#include <QPointer>
#include <utility>

RefusedOrdersPage::RefusedOrdersPage(MyApp &app)
    : Screen(app)
    , m_menu(new AppMenu(app, this))
    , m_orders(new RefusedOrderListModel(this))
{
    connect(RefusedOrders::instance(), &RefusedOrders::changed, this,
            [this] { Tasks::detach(load(), QStringLiteral("Reading the refused orders")); });
}

void RefusedOrdersPage::start()
{
    Tasks::detach(load(), QStringLiteral("Reading the refused orders"));
}

QCoro::Task<> RefusedOrdersPage::load()
{
    QPointer<RefusedOrdersPage> self(this);
    const quint64 generation = ++m_generation;
    const QList<RefusedOrder> orders = co_await RefusedOrders::list();
    QHash<QString, QString> names;
    try {
        const QList<Products> products = co_await ProductsModel::getProducts();
        for (const Products &product : products)
            if (product.id && product.name)
                names.insert(RefusedOrderListModel::nameKey(*product.id, product.category), *product.name);
    } catch (...) {
        // Without the catalogue the lines show their item codes.
        qCInfo(lcTarvik).noquote() << "refused orders: no product names:" << describeError(std::current_exception());
    }
    if (!self || generation != m_generation)
        co_return;
    m_orders->setOrders(orders, names);
    m_loaded = true;
    emit stateChanged();
}

QCoro::Task<> RefusedOrdersPage::whileBusy(QCoro::Task<> change)
{
    QPointer<RefusedOrdersPage> self(this);
    setBusy(true);
    try {
        co_await std::move(change);
    } catch (...) {
        if (self)
            setBusy(false);
        throw;
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> RefusedOrdersPage::retry(QString key)
{
    co_await whileBusy(RefusedOrders::retry(key));
    // Sent now if the backend answers; refused again, it comes back here.
    Tasks::detach(OrderModel::fetchData(), QStringLiteral("Sending the queue"));
}

QCoro::Task<> RefusedOrdersPage::remove(QString key)
{
    co_await whileBusy(RefusedOrders::remove(key));
}

void RefusedOrdersPage::retryOrder(int row)
{
    const QString key = m_orders->keyAt(row);
    if (key.isEmpty() || m_busy)
        return;
    Tasks::detach(retry(key), QStringLiteral("Retrying a refused order"));
}

void RefusedOrdersPage::askRemoveOrder(int row)
{
    const QString key = m_orders->keyAt(row);
    if (key.isEmpty() || m_busy)
        return;
    m_confirming = key;
    m_confirmingRow = row;
    emit stateChanged();
}

void RefusedOrdersPage::removeOrder()
{
    // Only an open confirmation can be accepted.
    if (m_confirming.isEmpty())
        return;
    const QString key = std::exchange(m_confirming, QString());
    m_confirmingRow = -1;
    emit stateChanged();
    Tasks::detach(remove(key), QStringLiteral("Removing a refused order"));
}

void RefusedOrdersPage::cancelRemoveOrder()
{
    if (m_confirming.isEmpty())
        return;
    m_confirming.clear();
    m_confirmingRow = -1;
    emit stateChanged();
}

void RefusedOrdersPage::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit stateChanged();
}

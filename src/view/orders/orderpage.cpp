#include "orderpage.h"
#include "app/myapp.h"
#include "model/orders/ordermodel.h"
#include "utils/log.h"
#include "utils/tasks.h"
#include "view/invoice/invoicepage.h"

#include <QPointer>

OrderPage::OrderPage(MyApp &app)
    : Screen(app)
    , m_menu(new AppMenu(app, this))
    , m_orders(new OrderListModel(this))
{
}

void OrderPage::start()
{
    refresh();
}

void OrderPage::refresh()
{
    Tasks::detach(load(), QStringLiteral("Loading the orders"));
}

QCoro::Task<> OrderPage::load()
{
    QPointer<OrderPage> self(this);
    // If load 2 starts while load 1 waits, load 1 finds 2 here on its return and drops its answer.
    const quint64 generation = ++m_generation;
    if (m_loaded) {
        m_loaded = false;
        emit stateChanged();
    }
    QList<Order> orders;
    try {
        orders = co_await OrderModel::getOrderData();
    } catch (...) {
        // Offline before the first download: the progress indicator stays.
        qCWarning(lcTarvik).noquote() << "orders:" << describeError(std::current_exception());
        co_return;
    }
    if (!self || generation != self->m_generation)
        co_return;
    self->m_orders->setOrders(std::move(orders));
    self->m_loaded = true;
    emit self->stateChanged();
}

void OrderPage::openInvoice(int row)
{
    // The row comes from the view and may be outdated after a reload.
    if (row < 0 || row >= m_orders->rowCount())
        return;
    stack().push(new InvoicePage(app(), m_orders->orders().at(row)));
}

// The orders list ("All Orders"): the completed orders of the chosen outlet
// as OrderModel::getOrderData answers them, one card each; a card's view
// button opens its invoice. Every load (when the screen opens and on
// refresh) asks again; only the answer of the latest load is shown. While a
// load is pending, and when it ended with an error, the screen shows its
// progress indicator.
#pragma once
#include "app/appmenu.h"
#include "app/screen.h"
#include "orderlistmodel.h"

#include <QCoro/QCoroTask>

class OrderPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(AppMenu *menu READ menu CONSTANT)
    Q_PROPERTY(OrderListModel *orders READ orders CONSTANT)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY stateChanged)

public:
    explicit OrderPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/orders/OrderPageView.qml")); }

    [[nodiscard]] AppMenu *menu() const { return m_menu; }
    [[nodiscard]] OrderListModel *orders() const { return m_orders; }
    // Pending, or ended with an error.
    [[nodiscard]] bool isLoading() const { return !m_loaded; }
    // Loaded, and the answer holds no order ("No Order Found").
    [[nodiscard]] bool isEmpty() const { return m_loaded && m_orders->rowCount() == 0; }

    void start() override;
    // The refresh button: a new load.
    Q_INVOKABLE void refresh();
    // A card's view button: the invoice of the order in that row, on top.
    Q_INVOKABLE void openInvoice(int row);

    // One load, awaitable.
    QCoro::Task<> load();

signals:
    void stateChanged();

private:
    AppMenu *m_menu;
    OrderListModel *m_orders;
    bool m_loaded = false;
    quint64 m_generation = 0;
};

// The refused orders: the queued orders the backend refused for good, one
// card each with its lines, its total and the answer that refused it.
// "Retry" queues one order again under its key and sends the queue in the
// background; "Remove" deletes it for good after "Are You Sure ?". The list
// follows every change (a pass that sets an order aside, a retry refused
// again).
#pragma once
#include "app/appmenu.h"
#include "app/screen.h"
#include "refusedorderlistmodel.h"

#include <QCoro/QCoroTask>

class RefusedOrdersPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(AppMenu *menu READ menu CONSTANT)
    Q_PROPERTY(RefusedOrderListModel *orders READ orders CONSTANT)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY stateChanged)
    // The row whose removal waits for the cashier's answer; -1 for none.
    Q_PROPERTY(int confirmingRemoval READ confirmingRemoval NOTIFY stateChanged)

public:
    explicit RefusedOrdersPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/refused/RefusedOrdersPageView.qml")); }

    [[nodiscard]] AppMenu *menu() const { return m_menu; }
    [[nodiscard]] RefusedOrderListModel *orders() const { return m_orders; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool isEmpty() const { return m_loaded && m_orders->rowCount() == 0; }
    // A retry or a removal runs; the buttons wait for it.
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] int confirmingRemoval() const { return m_confirming.isEmpty() ? -1 : m_confirmingRow; }

    void start() override;

    // Reads the list again, awaitable.
    QCoro::Task<> load();
    // Awaitable forms of the buttons.
    QCoro::Task<> retry(QString key);
    QCoro::Task<> remove(QString key);

    Q_INVOKABLE void retryOrder(int row);
    Q_INVOKABLE void askRemoveOrder(int row); // opens "Are You Sure ?"
    Q_INVOKABLE void removeOrder();           // its OK
    Q_INVOKABLE void cancelRemoveOrder();     // its Cancel

signals:
    void stateChanged();

private:
    void setBusy(bool busy);
    // Runs 'change' with the buttons waiting for it.
    QCoro::Task<> whileBusy(QCoro::Task<> change);

    AppMenu *m_menu;
    RefusedOrderListModel *m_orders;
    bool m_loaded = false;
    bool m_busy = false;
    QString m_confirming; // key of the order asked about
    int m_confirmingRow = -1;
    quint64 m_generation = 0;
};

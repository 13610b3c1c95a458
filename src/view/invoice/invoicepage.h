// The invoice screen: one completed order, given when the screen is made,
// with its line table and totals, and "print", which builds the receipt and
// hands it to the system print dialog (the screen neither waits for the
// dialog nor shows what came of it), or prints it on the receipt printer.
#pragma once
#include "app/appmenu.h"
#include "app/screen.h"
#include "invoicelinemodel.h"
#include "model/orders/order.h"

#include <QCoro/QCoroTask>

class InvoicePage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(AppMenu *menu READ menu CONSTANT)
    Q_PROPERTY(InvoiceLineModel *lines READ lines CONSTANT)
    Q_PROPERTY(QString invoiceNumberText READ invoiceNumberText CONSTANT)
    Q_PROPERTY(QString ticketText READ ticketText CONSTANT)
    Q_PROPERTY(QString invoiceDateText READ invoiceDateText CONSTANT)
    Q_PROPERTY(QString deliveryStatusText READ deliveryStatusText CONSTANT)
    Q_PROPERTY(QString subtotalText READ subtotalText CONSTANT)
    Q_PROPERTY(QString vatText READ vatText CONSTANT)
    Q_PROPERTY(QString discountText READ discountText CONSTANT)
    Q_PROPERTY(QString totalText READ totalText CONSTANT)
    Q_PROPERTY(bool canPrintAgain READ canPrintAgain NOTIFY canPrintAgainChanged)
    Q_PROPERTY(QString keptText READ keptText NOTIFY canPrintAgainChanged)

public:
    InvoicePage(MyApp &app, Order order);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/invoice/InvoicePageView.qml")); }

    [[nodiscard]] const Order &order() const { return m_order; }
    [[nodiscard]] AppMenu *menu() const { return m_menu; }
    [[nodiscard]] InvoiceLineModel *lines() const { return m_lines; }
    [[nodiscard]] QString invoiceNumberText() const;
    [[nodiscard]] QString ticketText() const;
    [[nodiscard]] QString invoiceDateText() const;
    [[nodiscard]] QString deliveryStatusText() const;
    [[nodiscard]] QString subtotalText() const;
    [[nodiscard]] QString vatText() const;
    [[nodiscard]] QString discountText() const;
    [[nodiscard]] QString totalText() const;

    // "print": with a receipt printer set, prints the receipt on it;
    // otherwise builds the HTML receipt and opens the print dialog.
    Q_INVOKABLE void print();
    // The same, awaitable: ends when the receipt printer took the receipt
    // or refused it, or when the dialog has closed and, if it was accepted,
    // the receipt was printed; answers true when it was printed.
    QCoro::Task<bool> printReceipt();

    // "Print Again": the receipts the receipt printer did not take, each
    // printed once; "Dismiss" drops them unprinted.
    [[nodiscard]] bool canPrintAgain() const;
    [[nodiscard]] QString keptText() const;
    Q_INVOKABLE void printAgain();
    Q_INVOKABLE void dismissKept();

signals:
    void canPrintAgainChanged();

private:
    Order m_order;
    AppMenu *m_menu;
    InvoiceLineModel *m_lines;
};

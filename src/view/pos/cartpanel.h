// The cart panel beside the product grid: its subtotal and total texts, the
// remove marks of the lines and "Place Order". It has no lines of its own:
// it shows the cart's and removes through the given operation (the cart's
// removeProduct on the selling screen).
#pragma once
#include "database/cartproduct.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class Cart;
class MyApp;

class CartPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the selling screen")
    Q_PROPERTY(QString subTotalText READ subTotalText NOTIFY textsChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY textsChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY textsChanged)
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)

public:
    using RemoveOperation = std::function<void(const CartProduct &)>;

    CartPanel(MyApp &app, const Cart &cart, RemoveOperation remove, QObject *parent = nullptr);

    [[nodiscard]] QString subTotalText() const { return m_subTotalText; }
    [[nodiscard]] QString totalText() const { return m_totalText; }
    [[nodiscard]] bool isEmpty() const { return m_empty; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    void setOpen(bool open);

    // The remove mark of the line at 'row'.
    Q_INVOKABLE void removeLine(int row);
    // Closes the panel; with no lines says so, otherwise opens the payment screen.
    Q_INVOKABLE void placeOrder();

    // "SubTotal: <amount>AED" and "Total: <amount> AED", the amount " 0 "
    // for no lines and two decimals otherwise. A price that is not a number
    // throws FormatError.
    [[nodiscard]] static QString subTotalTextOf(const QList<CartProduct> &lines);
    [[nodiscard]] static QString totalTextOf(const QList<CartProduct> &lines);

signals:
    void textsChanged();
    void openChanged();

private:
    // The currency after the subtotal's amount ("AED", directly after it in English).
    [[nodiscard]] static QString subTotalCurrency();
    void update();

    MyApp &m_app;
    const Cart &m_cart;
    RemoveOperation m_remove;
    QString m_subTotalText;
    QString m_totalText;
    bool m_empty = true;
    bool m_open = false;
};

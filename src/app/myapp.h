// The application root: title, colours, locale, the named screens, the
// screen stack, the cart every screen works on and the payment being taken. A fresh root (a fresh start screen on an emptied stack) is
// shown at start and after every logout, so the first-route decision runs again.
#pragma once
#include "screenstack.h"
#include "model/cart/cart.h"
#include "model/cart/paymentprogress.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class MyApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by main")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QColor primaryColor READ primaryColor CONSTANT)
    Q_PROPERTY(ScreenStack *stack READ stackObject CONSTANT)

public:
    // 'deferStart': the first-route decision waits until firstFrameShown()
    // (the client does not touch the database or the credential store before
    // its first frame). Tests leave it false.
    explicit MyApp(bool deferStart = false, QObject *parent = nullptr);

    [[nodiscard]] QString title() const
    {
        //: The window title: the product's name.
        return tr("Tarvik");
    }
    [[nodiscard]] QColor primaryColor() const { return QColor(Qt::blue); }
    [[nodiscard]] ScreenStack &stack() { return m_stack; }
    [[nodiscard]] ScreenStack *stackObject() { return &m_stack; }
    [[nodiscard]] Cart &cart() { return m_cart; }
    // The payment being taken, as the payment form shows it.
    [[nodiscard]] PaymentProgress &payment() { return m_payment; }

    // Shows a fresh start screen with the stack cleared.
    Q_INVOKABLE void restart();

    // The named screens "/login", "/pos", "/outlet", "/key"; nullptr for any
    // other name.
    [[nodiscard]] Screen *createNamed(const QString &name);

    void setFirstFrameShown();
    [[nodiscard]] bool isStartReleased() const { return m_startReleased; }

signals:
    void startReleased();

private:
    Cart m_cart; // outlives the screens
    PaymentProgress m_payment;
    ScreenStack m_stack;
    bool m_startReleased;
};

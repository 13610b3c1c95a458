// The payment screen: a frame with the title bar ("TARVIK" and the app
// menu) around the payment form Portrait. "Back" and the system back action
// show a fresh selling screen; "cancel" empties the cart first. Neither
// acts while the cart is being placed; while its placement has no answer,
// "cancel" does nothing and "Back" leaves the order as it is, the cart
// locked, to be settled here later. "Not placed: sell again" asks first.
#pragma once
#include "app/appmenu.h"
#include "app/screen.h"
#include "portrait.h"

#include <QCoro/QCoroTask>

class ProceedOrder : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(Portrait *form READ form CONSTANT)
    Q_PROPERTY(AppMenu *menu READ menu CONSTANT)
    // "Not placed: sell again" asks whether the order without an answer
    // may be given up.
    Q_PROPERTY(bool confirmingNotPlaced READ isConfirmingNotPlaced NOTIFY confirmingNotPlacedChanged)

public:
    explicit ProceedOrder(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/checkout/ProceedOrderView.qml")); }
    void start() override;
    bool back() override;

    [[nodiscard]] Portrait *form() const { return m_form; }
    [[nodiscard]] AppMenu *menu() const { return m_menu; }

    // "Back": a fresh selling screen as the only screen; the cart stays.
    void goBack() override;
    // "cancel": empties the cart, then does what "Back" does.
    Q_INVOKABLE void cancel();
    QCoro::Task<> runCancel();

    [[nodiscard]] bool isConfirmingNotPlaced() const { return m_confirmingNotPlaced; }
    // "Not placed: sell again": asks first.
    Q_INVOKABLE void notPlaced();
    // The question's answers: the order was not placed (the cart is free
    // again, the form as it was), or it stays without an answer.
    Q_INVOKABLE void sellAgain();
    QCoro::Task<> runSellAgain();
    Q_INVOKABLE void stay();

signals:
    void confirmingNotPlacedChanged();

private:
    void showSelling();
    void setConfirmingNotPlaced(bool confirming);

    Portrait *m_form;
    AppMenu *m_menu;
    bool m_confirmingNotPlaced = false;
};

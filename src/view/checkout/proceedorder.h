// The payment screen: a frame with the title bar ("TARVIK" and the app
// menu) around the payment form Portrait. "Back" and the system back action
// show a fresh selling screen; "cancel" empties the cart first. Neither
// acts while the cart is being placed; while its placement has no answer,
// "Back" asks first and "cancel" does nothing.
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
    // "Back" asks whether to leave an order without an answer.
    Q_PROPERTY(bool confirmingLeave READ isConfirmingLeave NOTIFY confirmingLeaveChanged)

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

    [[nodiscard]] bool isConfirmingLeave() const { return m_confirmingLeave; }
    // The question's answers: leave the order without an answer, or stay.
    Q_INVOKABLE void leaveUnresolved();
    Q_INVOKABLE void stay();

signals:
    void confirmingLeaveChanged();

private:
    void showSelling();
    void setConfirmingLeave(bool confirming);

    Portrait *m_form;
    AppMenu *m_menu;
    bool m_confirmingLeave = false;
};

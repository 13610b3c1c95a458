// The payment screen: a frame with the title bar ("TARVIK" and the app
// menu) around the payment form Portrait. "Back" and the system back action
// show a fresh selling screen; "cancel" empties the cart first.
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

private:
    Portrait *m_form;
    AppMenu *m_menu;
};

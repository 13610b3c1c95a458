// The order result screen: "Order Placed" (SuccessPage) when the order was
// accepted or queued, "Something went wrong" (FailPage) when it was refused.
// The system back action is refused; only its buttons and the app menu
// leave it.
#pragma once
#include "app/appmenu.h"
#include "app/screen.h"

class ResponsePage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(bool success READ success CONSTANT)
    Q_PROPERTY(AppMenu *menu READ menu CONSTANT)

public:
    ResponsePage(MyApp &app, bool success);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/result/ResponsePageView.qml")); }
    bool back() override { return true; }

    [[nodiscard]] bool success() const { return m_success; }
    [[nodiscard]] AppMenu *menu() const { return m_menu; }

    // SuccessPage "Continue": a fresh selling screen as the only screen.
    Q_INVOKABLE void continueSelling();
    // FailPage "Try again": back to the screen below.
    Q_INVOKABLE void tryAgain();

private:
    const bool m_success;
    AppMenu *m_menu;
};

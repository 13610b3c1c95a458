// All Orders screen (being built: shows its title only).
#pragma once
#include "app/screen.h"

class OrderPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")

public:
    explicit OrderPage(MyApp &app) : Screen(app) {}
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/orders/OrderPageView.qml")); }
};

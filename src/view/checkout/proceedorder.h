// Payment screen (being built: shows its title only).
#pragma once
#include "app/screen.h"

class ProceedOrder : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")

public:
    explicit ProceedOrder(MyApp &app) : Screen(app) {}
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/checkout/ProceedOrderView.qml")); }
};

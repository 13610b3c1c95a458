// Login screen (being built: shows its title only).
#pragma once
#include "app/screen.h"

class LoginPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")

public:
    explicit LoginPage(MyApp &app) : Screen(app) {}
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/login/LoginPageView.qml")); }
};

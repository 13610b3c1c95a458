// The login screen: the Tablet form, whatever the window size. When first
// shown it hands over to the PIN lock if a token is stored (checkLogin).
#pragma once
#include "tablet.h"
#include "app/screen.h"

#include <QCoro/QCoroTask>

class LoginPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(Tablet *form READ form CONSTANT)

public:
    explicit LoginPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/login/LoginPageView.qml")); }
    void start() override;

    [[nodiscard]] Tablet *form() { return &m_form; }

    // With a stored token: clear and show the PIN lock. Otherwise the form stays.
    QCoro::Task<> checkLogin();

private:
    Tablet m_form;
};

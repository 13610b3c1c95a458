// The start screen: the splash image, nothing else. When first shown it
// starts the first-route decision (checkLogin) once.
#pragma once
#include "screen.h"

#include <QCoro/QCoroTask>

class SplashScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by MyApp")

public:
    explicit SplashScreen(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("app/SplashScreenView.qml")); }
    void start() override;
    // The splash is the bottom of the stack; the back action leaves it be.
    bool back() override { return true; }

    // The first-route decision.
    QCoro::Task<> checkLogin();

signals:
    // Emitted once, when the first-route decision begins.
    void decisionStarted();

private:
    bool m_decisionStarted = false;
};

// Outlets screen (being built: shows its title only).
#pragma once
#include "app/screen.h"

class OutletPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")

public:
    explicit OutletPage(MyApp &app) : Screen(app) {}
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/outlet/OutletPageView.qml")); }
};

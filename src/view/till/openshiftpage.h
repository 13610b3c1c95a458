// "Open Shift": the cashier counts the opening float; "Open Shift" opens
// the till's shift with it and goes back. Refused, with the reason under the
// field, for an amount that is no amount or while a shift is open.
#pragma once
#include "app/screen.h"

#include <QCoro/QCoroTask>

class OpenShiftPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(QString floatText READ floatText WRITE setFloatText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit OpenShiftPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/till/OpenShiftPageView.qml")); }

    [[nodiscard]] QString floatText() const { return m_floatText; }
    void setFloatText(const QString &text);
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool busy() const { return m_busy; }

    Q_INVOKABLE void openShift();
    QCoro::Task<> doOpen();

signals:
    void changed();

private:
    QString m_floatText;
    QString m_errorText;
    bool m_busy = false;
};

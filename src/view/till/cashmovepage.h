// "Cash In" and "Cash Out": an amount and a reason, both required. The
// button records the movement in the till's journal, then opens the drawer
// and prints its slip (with a receipt printer), and goes back. Bad input is
// refused with its reason and records nothing.
#pragma once
#include "app/screen.h"
#include "model/till/cashmoves.h"

#include <QCoro/QCoroTask>

class CashMovePage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(QString reasonText READ reasonText WRITE setReasonText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    CashMovePage(MyApp &app, CashKind kind);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/till/CashMovePageView.qml")); }

    // "Cash In" or "Cash Out": the title and the button.
    [[nodiscard]] QString title() const;
    [[nodiscard]] CashKind kind() const { return m_kind; }
    [[nodiscard]] QString amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    [[nodiscard]] QString reasonText() const { return m_reasonText; }
    void setReasonText(const QString &text);
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool busy() const { return m_busy; }

    Q_INVOKABLE void confirm();
    QCoro::Task<> doConfirm();

signals:
    void changed();

private:
    CashKind m_kind;
    QString m_amountText;
    QString m_reasonText;
    QString m_errorText;
    bool m_busy = false;
};

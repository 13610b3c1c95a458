// The customer form: "Mobile No.", "Customer Name", "Address", "Land Mark"
// and "Add". A customer added on the backend replaces this form by a fresh
// payment screen, which loads the customer list again.
#pragma once
#include "app/appmenu.h"
#include "app/screen.h"

#include <QCoro/QCoroTask>

class CreateCustomer : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(QString mobileNo MEMBER m_mobileNo NOTIFY changed)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString address MEMBER m_address NOTIFY changed)
    Q_PROPERTY(QString landmark MEMBER m_landmark NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(AppMenu *menu READ menu CONSTANT)

public:
    CreateCustomer(MyApp &app, QString mobileNo, QString name, QString address, QString landmark);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/customers/CreateCustomerView.qml")); }

    [[nodiscard]] QString mobileNo() const { return m_mobileNo; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString address() const { return m_address; }
    [[nodiscard]] QString landmark() const { return m_landmark; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] AppMenu *menu() const { return m_menu; }

    // "Add"; ignored while a request runs.
    Q_INVOKABLE void add();
    QCoro::Task<> runAdd();

signals:
    void changed();

private:
    QString m_mobileNo;
    QString m_name;
    QString m_address;
    QString m_landmark;
    bool m_busy = false;
    AppMenu *m_menu;
};

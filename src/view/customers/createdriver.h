// The driver form: "Mobile No.", "Driver Name", the delivery company
// selector and "Add". A driver added on the backend replaces this form by a
// fresh payment screen, which loads the driver list again.
#pragma once
#include "app/appmenu.h"
#include "app/screen.h"
#include "model/customers/deliverycompany.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantList>

class CreateDriver : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(QString mobileNo MEMBER m_mobileNo NOTIFY changed)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    // "wait" until the first answer, then "empty" or "ready".
    Q_PROPERTY(QString companiesState READ companiesState NOTIFY changed)
    // The companies as DropDown items { value: id, label: name }.
    Q_PROPERTY(QVariantList companyItems READ companyItems NOTIFY changed)
    // The company that counts as chosen: the chosen one, else the first.
    Q_PROPERTY(int companyId READ companyId NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(AppMenu *menu READ menu CONSTANT)

public:
    CreateDriver(MyApp &app, QString mobileNo, QString name);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/customers/CreateDriverView.qml")); }
    void start() override;

    [[nodiscard]] QString mobileNo() const { return m_mobileNo; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString companiesState() const { return m_companiesState; }
    [[nodiscard]] QVariantList companyItems() const;
    [[nodiscard]] int companyId() const;
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] AppMenu *menu() const { return m_menu; }

    QCoro::Task<> loadCompanies();
    Q_INVOKABLE void chooseCompany(int id);
    // "Add"; ignored while a request runs.
    Q_INVOKABLE void add();
    QCoro::Task<> runAdd();

signals:
    void changed();

private:
    QString m_mobileNo;
    QString m_name;
    QString m_companiesState = QStringLiteral("wait");
    QList<DeliveryCompany> m_companies;
    qint64 m_chosen = 0;
    bool m_busy = false;
    AppMenu *m_menu;
};

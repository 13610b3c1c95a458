// The company-code screen: the code typed by the cashier is sent to the
// company directory service, whose answer (company name and backend address)
// is stored; then the outlet screen opens on top.
#pragma once
#include "app/screen.h"

#include <QCoro/QCoroTask>

class ApiPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(QString companyCode READ companyCode WRITE setCompanyCode NOTIFY companyCodeChanged)

public:
    explicit ApiPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/apipage/ApiPageView.qml")); }

    [[nodiscard]] QString companyCode() const { return m_companyCode; }
    void setCompanyCode(const QString &code);

    // "Verify": every press sends its own request.
    Q_INVOKABLE void validateKey();
    QCoro::Task<> doValidateKey();

signals:
    void companyCodeChanged();

private:
    QString m_companyCode;
};

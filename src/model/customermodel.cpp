#include "customermodel.h"
#include "outletrequest.h"

QCoro::Task<QList<Customer>> CustomerModel::getCustomer()
{
    co_return co_await OutletRequest::list<Customer>(QStringLiteral("getcustomer"));
}

QCoro::Task<bool> CustomerModel::addCustomer(QString address, QString landmark, QString mobileNo, QString name)
{
    const FormFields fields = {{QStringLiteral("mobile_no"), mobileNo},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("address"), address},
                               {QStringLiteral("landmark"), landmark}};
    co_return co_await OutletRequest::create(QStringLiteral("managecustomer"), fields,
                                             QStringLiteral("Customer data added"));
}

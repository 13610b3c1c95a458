#include "customermodel.h"
#include "model/outlet/outletrequest.h"
#include <QCoreApplication>

namespace {
// Form fields in the order the backend reads them. (Kept out of the
// coroutine: GCC 12 mishandles initializer lists inside coroutines.)
FormFields customerFields(const QString &address, const QString &landmark, const QString &mobileNo, const QString &name)
{
    return {{QStringLiteral("mobile_no"), mobileNo},
            {QStringLiteral("name"), name},
            {QStringLiteral("address"), address},
            {QStringLiteral("landmark"), landmark}};
}
} // namespace

QCoro::Task<QList<Customer>> CustomerModel::getCustomer()
{
    co_return co_await OutletRequest::list<Customer>(QStringLiteral("getcustomer"));
}

QCoro::Task<bool> CustomerModel::addCustomer(QString address, QString landmark, QString mobileNo, QString name)
{
    const FormFields fields = customerFields(address, landmark, mobileNo, name);
    co_return co_await OutletRequest::create(QStringLiteral("managecustomer"), fields,
                                             QCoreApplication::translate("CustomerModel", "Customer data added"));
}

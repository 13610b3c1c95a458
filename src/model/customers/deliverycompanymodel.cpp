#include "deliverycompanymodel.h"
#include "model/outlet/outletrequest.h"
#include <QCoreApplication>

namespace {
// Form fields in the order the backend reads them. (Kept out of the
// coroutine: GCC 12 mishandles initializer lists inside coroutines.)
FormFields driverFields(qint64 deliveryCompanyId, const QString &mobileNo, const QString &name)
{
    return {{QStringLiteral("mobile_no"), mobileNo},
            {QStringLiteral("name"), name},
            {QStringLiteral("delivery_company"), QString::number(deliveryCompanyId)}};
}
} // namespace

QCoro::Task<QList<DeliveryCompany>> DeliveryCompanyModel::getDeliveryCompany()
{
    co_return co_await OutletRequest::list<DeliveryCompany>(QStringLiteral("listdeliverycompany"));
}

QCoro::Task<QList<Driver>> DeliveryCompanyModel::getDeriver()
{
    co_return co_await OutletRequest::list<Driver>(QStringLiteral("getdriver"));
}

QCoro::Task<bool> DeliveryCompanyModel::addDriver(qint64 deliveryCompanyId, QString mobileNo, QString name)
{
    const FormFields fields = driverFields(deliveryCompanyId, mobileNo, name);
    co_return co_await OutletRequest::create(QStringLiteral("managedriver"), fields,
                                             QCoreApplication::translate("DeliveryCompanyModel", "Driver data added"));
}

#include "deliverycompanymodel.h"
#include "outletrequest.h"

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
    const FormFields fields = {{QStringLiteral("mobile_no"), mobileNo},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("delivery_company"), QString::number(deliveryCompanyId)}};
    co_return co_await OutletRequest::create(QStringLiteral("managedriver"), fields,
                                             QStringLiteral("Driver data added"));
}

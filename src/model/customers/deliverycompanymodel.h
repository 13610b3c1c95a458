// Delivery companies and drivers of the outlet on the backend.
#pragma once
#include "deliverycompany.h"
#include "driver.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class DeliveryCompanyModel
{
public:
    // Lists of the stored outlet, in the backend's order; empty for a 2xx
    // answer other than 200; failures are thrown.
    static QCoro::Task<QList<DeliveryCompany>> getDeliveryCompany();
    static QCoro::Task<QList<Driver>> getDeriver();
    // Creates a driver for a delivery company. An empty mobile number says
    // "Enter Valid Mobile No." and answers false without a request; 201 says
    // "Driver data added" and answers true; another 2xx says "Something went
    // wrong" and answers false. Failures are thrown.
    static QCoro::Task<bool> addDriver(qint64 deliveryCompanyId, QString mobileNo, QString name);
};

// The outlet's customers on the backend: listed, and created from the
// customer form. Not cached locally.
#pragma once
#include "customer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class CustomerModel
{
public:
    // All customers of the stored outlet, in the backend's order; empty for a
    // 2xx answer other than 200. Failures (non-2xx, no answer, a value of
    // the wrong kind) are thrown.
    static QCoro::Task<QList<Customer>> getCustomer();
    // Creates a customer. Note the argument order. An empty mobile number
    // says "Enter Valid Mobile No." and answers false without a request;
    // 201 says "Customer data added" and answers true; another 2xx says
    // "Something went wrong" and answers false. Failures are thrown.
    static QCoro::Task<bool> addCustomer(QString address, QString landmark, QString mobileNo, QString name);
};

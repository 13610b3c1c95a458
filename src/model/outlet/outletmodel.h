// The company's outlets: downloaded by company code when online and kept in
// the dynamic table tbl_outlet, read from there when offline.
#pragma once
#include "outlets.h"

#include <QCoro/QCoroTask>
#include <QList>

class OutletModel
{
public:
    // Online: the backend's list, which replaces the rows of tbl_outlet; any
    // failure is logged and answers the outlets read before it (a failure
    // status: none). Offline: getOutletOffline().
    static QCoro::Task<QList<Outlets>> getOutlet();
    // Every row of tbl_outlet in key order. A missing table is thrown.
    static QCoro::Task<QList<Outlets>> getOutletOffline();
    // Creates tbl_outlet when it does not exist (failures are only logged).
    static QCoro::Task<> createOutlet();
};

// The outlet's settings and the outlet-state check: online it refreshes the
// settings, the stored outlet, products and groups; offline it tests the
// stored opening hours.
#pragma once
#include <QCoro/QCoroTask>
#include <QString>

class OfflineModel
{
public:
    static QCoro::Task<> getSettings(QString outlet);
    static QCoro::Task<bool> appOffline(QString outlet);
};

#include "offlinemodel.h"

// The outlet refresh arrives with the access screens.
QCoro::Task<> OfflineModel::getSettings(QString)
{
    co_return;
}

QCoro::Task<bool> OfflineModel::appOffline(QString)
{
    co_return false;
}

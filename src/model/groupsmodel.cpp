#include "groupsmodel.h"
#include "database/databasehelper.h"

// The download arrives with the catalogue refresh.
QCoro::Task<QList<Groups>> GroupsModel::groupsOfflineData(QString)
{
    co_return QList<Groups>{};
}

QCoro::Task<> GroupsModel::goToOfflineGroup(QString)
{
    co_return;
}

QCoro::Task<QList<Groups>> GroupsModel::getGroupOffline()
{
    co_return co_await DatabaseHelper::instance().queryAllGroups();
}

// Reads the stored groups only; it starts no download.
QCoro::Task<QList<Groups>> GroupsModel::getGroups()
{
    co_return co_await getGroupOffline();
}

// The outlet's product groups: downloaded from the backend into tbl_group,
// read from there by the selling screen.
#pragma once
#include "database/groups.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class GroupsModel
{
public:
    static QCoro::Task<QList<Groups>> groupsOfflineData(QString outlet);
    static QCoro::Task<> goToOfflineGroup(QString outlet);
    static QCoro::Task<QList<Groups>> getGroupOffline();
    static QCoro::Task<QList<Groups>> getGroups();
};

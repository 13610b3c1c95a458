// The outlet's product groups: downloaded from the backend into tbl_group,
// read from there by the selling screen.
#pragma once
#include "database/groups.h"
#include "database/row.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class GroupsModel
{
public:
    // The outlet's groups as the backend lists them.
    static QCoro::Task<QList<Groups>> groupsOfflineData(QString outlet);
    // Replaces tbl_group with the outlet's groups, in one transaction once the
    // whole list is downloaded and decoded; a failure keeps the stored groups.
    static QCoro::Task<> goToOfflineGroup(QString outlet);
    // The rows of tbl_group for the outlet's groups, downloaded and decoded
    // (none for a success without a list); nothing is stored.
    static QCoro::Task<QList<Row>> groupRows(QString outlet);
    static QCoro::Task<QList<Groups>> getGroupOffline();
    static QCoro::Task<QList<Groups>> getGroups();
};

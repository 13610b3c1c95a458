#include "groupsmodel.h"
#include "catalogue.h"
#include "model/offthread.h"
#include "database/databasehelper.h"

namespace {
const QString kTable = QStringLiteral("tbl_group");
const QString kRoute = QStringLiteral("listgroup");
} // namespace

QCoro::Task<QList<Groups>> GroupsModel::groupsOfflineData(QString outlet)
{
    const HttpResponse response = co_await Catalogue::download(kRoute, outlet);
    if (response.status != 200)
        co_return QList<Groups>{};
    const QByteArray body = response.body;
    const auto decode = [body] { return Catalogue::decodeGroups(body); };
    co_return co_await OffThread::run(decode);
}

QCoro::Task<> GroupsModel::goToOfflineGroup(QString outlet)
{
    // As for products: the stored groups are replaced only by a whole, good list.
    QList<Row> rows = co_await groupRows(outlet);
    QList<DatabaseHelper::TableRows> replacement;
    replacement.append({kTable, std::move(rows)});
    co_await DatabaseHelper::instance().replaceRows(std::move(replacement));
}

QCoro::Task<QList<Row>> GroupsModel::groupRows(QString outlet)
{
    const HttpResponse response = co_await Catalogue::download(kRoute, outlet);
    if (response.status != 200)
        co_return QList<Row>{};
    const QByteArray body = response.body;
    const auto decode = [body] { return Catalogue::groupRows(Catalogue::decodeGroups(body)); };
    co_return co_await OffThread::run(decode);
}

QCoro::Task<QList<Groups>> GroupsModel::getGroupOffline()
{
    co_return co_await DatabaseHelper::instance().queryAllGroups();
}

QCoro::Task<QList<Groups>> GroupsModel::getGroups()
{
    co_return co_await getGroupOffline();
}

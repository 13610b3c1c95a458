#include "outletmodel.h"
#include "outletlist.h"
#include "database/databasehelper.h"
#include "database/modeltodb.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"
#include "utils/errors.h"
#include "utils/log.h"

namespace {

const QString kTable = QStringLiteral("tbl_outlet");

std::optional<QString> optionalText(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

// id INTERGER, name TEXT, address TEXT, each " NULL".
QList<Table> outletColumns()
{
    const QString nullable = QStringLiteral(" NULL");
    return {Table{QStringLiteral("id"), ModelToDB::checkdataType(QStringLiteral("int")), nullable},
            Table{QStringLiteral("name"), ModelToDB::checkdataType(QStringLiteral("String")), nullable},
            Table{QStringLiteral("address"), ModelToDB::checkdataType(QStringLiteral("String")), nullable}};
}

} // namespace

QCoro::Task<QList<Outlets>> OutletModel::getOutlet()
{
    QList<Outlets> outlets;
    const bool connected = co_await Networking::checkConnectivity();
    if (!connected)
        co_return co_await getOutletOffline();
    try {
        co_await createOutlet();
        const QString key = co_await OfflineData::getOfflineData(PrefKey::key);
        const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
        const QUrl address = Url::route(url, QStringLiteral("outlets"), key);
        qCInfo(lcTarvik).noquote() << "outlet list:" << address.toString();
        HttpClient client;
        const HttpResponse response = co_await client.get(address);
        if (response.status != 200)
            co_return outlets;
        // The entries up to the first one of the wrong shape are kept; the
        // table's rows are replaced in one go, so loads that overlap never mix.
        const OutletList::Decoded read = OutletList::decode(response.body);
        QList<Row> rows;
        rows.reserve(read.outlets.size());
        for (const Outlets &outlet : read.outlets)
            rows.append(OutletList::row(outlet));
        QList<DatabaseHelper::TableRows> replacement;
        replacement.append({kTable, rows});
        co_await DatabaseHelper::instance().replaceRows(replacement);
        outlets = read.outlets;
        if (read.failure)
            std::rethrow_exception(read.failure);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "outlet list failed:" << describeError(std::current_exception());
    }
    co_return outlets;
}

QCoro::Task<QList<Outlets>> OutletModel::getOutletOffline()
{
    const QList<RowMap> rows = co_await DatabaseHelper::instance().queryAllTableData(kTable);
    QList<Outlets> outlets;
    outlets.reserve(rows.size());
    for (const RowMap &row : rows)
        outlets.append(Outlets{row.value(QStringLiteral("id")).toString(),
                               optionalText(row.value(QStringLiteral("name"))),
                               optionalText(row.value(QStringLiteral("address")))});
    co_return outlets;
}

QCoro::Task<> OutletModel::createOutlet()
{
    co_await DatabaseHelper::instance().createTable(kTable, outletColumns());
}

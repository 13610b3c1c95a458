// One till of a company for tst_twotills: on its own data folder it queues
// one order offline at a fixed moment of an injected clock (so two tills get
// the same queue key, as two tills that queue in the same microsecond do),
// then sends its queue to the test's backend once.
//
//   tillorder DATADIR HOST:PORT PRODUCT_ID "yyyy-MM-ddTHH:mm:ss.zzz"
//
// Prints "queued <key>" once the order is queued (the cashier was told),
// then "left <n>" (orders still queued after the pass) and "set aside <n>"
// (orders the backend refused for good). Exit 0, or 2 on a usage error, 3
// when the order was not queued.
#include "database/databasehelper.h"
#include "model/orders/ordermodel.h"
#include "model/orders/refusedorders.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "utils/clock.h"
#include "utils/errors.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>

namespace {

void setOnline(bool online)
{
    Installation installation = Installation::current();
    installation.probeHost = online ? QStringLiteral("localhost") : QStringLiteral("offline.invalid");
    Installation::setCurrent(installation);
}

QCoro::Task<int> run(qint64 product)
{
    const Row line{{QStringLiteral("cart_productid"), product},
                   {QStringLiteral("cart_productcode"), QStringLiteral("T%1").arg(product)},
                   {QStringLiteral("cart_productcat"), QStringLiteral("1")},
                   {QStringLiteral("cart_productname"), QStringLiteral("Till order")},
                   {QStringLiteral("cart_productimage"), QStringLiteral("x.png")},
                   {QStringLiteral("cart_productprice"), QStringLiteral("2.5")},
                   {QStringLiteral("cart_productTax"), QStringLiteral("5.0")},
                   {QStringLiteral("cart_productcount"), 1}};
    co_await DatabaseHelper::instance().insertCart(line);
    PaymentDetails payment;
    payment.cardAmount = QStringLiteral("0");
    payment.cardType = QStringLiteral("Master");
    payment.cashAmount = QStringLiteral("2.5");
    payment.discountType = QStringLiteral("DISCOUNT_BY_PERCENTAGE");
    payment.payType = QStringLiteral("Cash");
    payment.subtotal = 2.5;
    payment.total = 2.5;
    payment.totalTax = 0.125;
    setOnline(false);
    const bool queued = co_await OrderModel::placeOrder(payment);
    if (!queued)
        co_return 3;
    const QList<RowMap> rows = co_await DatabaseHelper::instance().queryAllTableData(QStringLiteral("tbl_datalist"));
    std::printf("queued %s\n", qPrintable(rows.value(0).value(QStringLiteral("key")).toString()));
    setOnline(true);
    co_await OrderModel::fetchDataBG();
    const QList<RowMap> left = co_await DatabaseHelper::instance().queryAllTableData(QStringLiteral("tbl_datalist"));
    const int refused = co_await RefusedOrders::count();
    std::printf("left %lld\nset aside %d\n", static_cast<long long>(left.size()), refused);
    co_return 0;
}

QCoro::Task<> runInto(qint64 product, int &code)
{
    try {
        code = co_await run(product);
    } catch (...) {
        std::fprintf(stderr, "tillorder: %s\n", qPrintable(describeError(std::current_exception())));
        code = 4;
    }
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.info=false"));
    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.dataDir = QString::fromLocal8Bit(argv[1]);
    installation.keychainService = QStringLiteral("Tarvik POS two tills test");
    Installation::setCurrent(installation);
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(argv[4]), Qt::ISODateWithMs);
    if (!at.isValid())
        return 2;
    Clock::setForTesting([at] { return at; });
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("url"), QString::fromLocal8Bit(argv[2])));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("outlet"), QStringLiteral("1")));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("token"), QStringLiteral("tok-till")));
    int code = 0;
    auto task = runInto(QByteArray(argv[3]).toLongLong(), code);
    QCoreApplication::exec();
    std::fflush(stdout);
    return code;
}

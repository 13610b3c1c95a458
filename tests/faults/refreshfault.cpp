// The program that tst_refreshfaults kills: it runs one of the client's
// refreshes against the test's backend over and over, until it is killed.
//
//   refreshfault DATADIR HOST:PORT SERVICE catalogue  the outlet-state check (settings,
//                                                     outlet, products and groups), as at
//                                                     start-up and for "Update Products"
//   refreshfault DATADIR HOST:PORT SERVICE completed  the completed-order download and cache
//   refreshfault DATADIR HOST:PORT SERVICE login      a login as cashier1, then a logout
//
// SERVICE is the credential store's service name. A last argument "--once"
// runs one round and exits 0 (the test prepares its starting state so).
// After each round it prints "round <n> ended at <ms> ms".
#include "model/access/auth.h"
#include "model/outlet/offlinemodel.h"
#include "model/orders/ordermodel.h"
#include "faultinstallation.h"
#include "networking/offlinedata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

QCoro::Task<> round(QString mode)
{
    if (mode == u"catalogue") {
        const QString outlet = co_await OfflineData::getOfflineData(QStringLiteral("outlet"));
        const bool refreshed = co_await OfflineModel::appOffline(outlet);
        if (!refreshed)
            qFatal("refreshfault: the catalogue refresh failed");
    } else if (mode == u"completed") {
        (void)co_await OrderModel::getOrderData();
    } else if (mode == u"login") {
        const bool loggedIn = co_await Auth::checkAuth(QStringLiteral("cashier1"), QStringLiteral("demo1234"));
        if (!loggedIn)
            qFatal("refreshfault: the login failed");
        co_await Auth::logout();
    } else {
        qFatal("refreshfault: unknown mode");
    }
}

QCoro::Task<> rounds(QString mode, bool once)
{
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    do {
        co_await round(mode);
        std::printf("round %d ended at %lld ms\n", ++done, static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
    } while (!once);
    // What is still on its way to the disk and the credential store.
    co_await OfflineData::flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    installFromArguments(argv);
    const bool once = argc > 5 && QByteArray(argv[5]) == "--once";
    QCoro::waitFor(rounds(QString::fromLocal8Bit(argv[4]), once));
    return 0;
}

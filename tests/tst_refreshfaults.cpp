// Nothing half-written survives a crash: a program runs one of the client's
// refreshes against the fake backend (the catalogue, the completed orders, a
// login with its logout) and is killed (SIGKILL) at random points. After each
// kill the stored state is whole:
//  - catalogue: the products and the groups are together exactly the old
//    catalogue or exactly the new one;
//  - completed orders: the cache is exactly the old download or the new one;
//  - login: logged in with a verifier that unlocks, or not logged in.
// Then the client starts on the same data folder and must come to a usable
// screen: the login form, or the PIN lock, unlocked with the password, and
// the selling screen with the catalogue just downloaded.
#include "faults/faultharness.h"

#include "database/databasehelper.h"
#include "model/catalogue/groupsmodel.h"
#include "model/orders/ordermodel.h"
#include "model/catalogue/productsmodel.h"

using namespace FaultHarness;

class TestRefreshFaults : public QObject
{
    Q_OBJECT

private slots:
    void catalogueRefreshKilled()
    {
        TestEnv env;
        scriptBackend(env.backend());
        Harness harness(env, 20241215);
        harness.prepare(/*loggedIn=*/true);
        const Version versions[] = {catalogue(u"old"_s, 1, 3000, 1, 20), catalogue(u"new"_s, 100001, 3500, 101, 25)};
        serveCatalogue(env.backend(), versions[0], 0);
        harness.runOnce(u"catalogue"_s);

        QElapsedTimer clock;
        clock.start();
        const int kills = killsPerArea();
        for (int kill = 0; kill < kills; ++kill) {
            // Every round the backend lists the other catalogue; every other
            // round it sends it slowly, so that kills land in the download too.
            const Version &served = versions[(kill + 1) % 2];
            const bool slow = kill % 2 == 1;
            serveCatalogue(env.backend(), served, slow ? 15 : 0);
            const Harness::Kill at = harness.killDuring(u"catalogue"_s, 30, slow ? 1500 : 900);

            const QString products =
                whichOf(idsOf(env, u"SELECT product_id FROM tbl_product"_s), versions[0], versions[1]);
            const QString groups =
                whichOf(idsOf(env, u"SELECT group_groupid FROM tbl_group"_s), versions[0], versions[1], true);
            QVERIFY2(!products.isEmpty(), qPrintable(u"kill %1: the products are neither catalogue"_s.arg(kill)));
            QVERIFY2(!groups.isEmpty(), qPrintable(u"kill %1: the groups are neither catalogue"_s.arg(kill)));
            QVERIFY2(products == groups,
                     qPrintable(u"kill %1: %2 products with %3 groups"_s.arg(kill).arg(products, groups)));
            // And the client reads it back whole.
            const Version &stored = products == versions[0].name ? versions[0] : versions[1];
            QCOMPARE(TestEnv::wait(ProductsModel::getProducts()).size(), stored.ids.size());
            QCOMPARE(TestEnv::wait(GroupsModel::getGroups()).size(), stored.secondIds.size());
            DatabaseHelper::instance().closeForTesting();

            const Harness::Start start = harness.start();
            qInfo("catalogue kill %d %s%s: %s catalogue stored; start (%lld ms): %s", kill, at.text().constData(),
                  slow ? " (slow download)" : "", qPrintable(products), start.ms, qPrintable(start.said()));
            QCOMPARE(start.exitCode, 0);
            QCOMPARE(start.lines.value(0), u"screen PinLock"_s);
            QCOMPARE(start.lines.value(1), u"screen POSPage"_s);
            // The start refreshed the catalogue: the selling screen shows the one served now.
            QCOMPARE(start.lines.value(2),
                     u"products %1 groups %2"_s.arg(served.ids.size()).arg(served.secondIds.size()));
        }
        qInfo("catalogue refresh: %d kill points in %.1f s", kills, double(clock.elapsed()) / 1000);
    }

    void completedOrdersRefreshKilled()
    {
        TestEnv env;
        scriptBackend(env.backend());
        serveCatalogue(env.backend(), catalogue(u"shop"_s, 1, 50, 1, 5), 0);
        Harness harness(env, 20241216);
        harness.prepare(/*loggedIn=*/true);
        const Version versions[] = {completedOrders(u"old"_s, 1, 2000), completedOrders(u"new"_s, 50001, 2500)};
        env.backend().on(kGet, kCompleted, FakeResponse{.body = versions[0].body});
        harness.runOnce(u"completed"_s);

        QElapsedTimer clock;
        clock.start();
        const int kills = killsPerArea();
        for (int kill = 0; kill < kills; ++kill) {
            const Version &served = versions[(kill + 1) % 2];
            const bool slow = kill % 2 == 1;
            env.backend().on(kGet, kCompleted, FakeResponse{.body = served.body, .trickleMs = slow ? 15 : 0});
            const Harness::Kill at = harness.killDuring(u"completed"_s, 30, slow ? 1500 : 900);

            const QSet<qint64> orders = idsOf(env, u"SELECT id FROM tbl_order"_s);
            const QString cached = whichOf(orders, versions[0], versions[1]);
            QVERIFY2(!cached.isEmpty(),
                     qPrintable(u"kill %1: the cached orders are neither download (%2 orders)"_s.arg(kill).arg(
                         orders.size())));
            // Two lines per order, each joined to an order of the same download.
            const QList<QStringList> lines = env.sql(u"SELECT order_id FROM tbl_orderproduct"_s);
            QCOMPARE(lines.size(), 2 * orders.size());
            for (const QStringList &line : lines)
                QVERIFY2(orders.contains(line.value(0).toLongLong()),
                         qPrintable(u"kill %1: a line of order %2"_s.arg(kill).arg(line.value(0))));
            // The orders list reads the cache back offline, each order with its lines.
            const QList<Order> read = TestEnv::wait(OrderModel::getOrder());
            DatabaseHelper::instance().closeForTesting();
            QCOMPARE(read.size(), orders.size());
            QVERIFY(std::all_of(read.begin(), read.end(), [](const Order &o) { return o.lines.size() == 2; }));

            const Harness::Start start = harness.start();
            qInfo("completed orders kill %d %s%s: %s download cached; start (%lld ms): %s", kill, at.text().constData(),
                  slow ? " (slow download)" : "", qPrintable(cached), start.ms, qPrintable(start.said()));
            QCOMPARE(start.exitCode, 0);
            QCOMPARE(start.lines.value(0), u"screen PinLock"_s);
            QCOMPARE(start.lines.value(1), u"screen POSPage"_s);
            QCOMPARE(start.lines.value(2), u"products 50 groups 5"_s);
        }
        qInfo("completed-orders refresh: %d kill points in %.1f s", kills, double(clock.elapsed()) / 1000);
    }

    void loginKilled()
    {
        TestEnv env;
        scriptBackend(env.backend());
        // Sent slowly, so that a good share of the kills finds the cashier
        // logged in (the outlet refresh runs with the token stored).
        serveCatalogue(env.backend(), catalogue(u"shop"_s, 1, 400, 1, 8), 8);
        Harness harness(env, 20241217);
        harness.prepare(/*loggedIn=*/false);

        QElapsedTimer clock;
        clock.start();
        const int kills = killsPerArea();
        int loggedIn = 0;
        for (int kill = 0; kill < kills; ++kill) {
            const Harness::Kill at = harness.killDuring(u"login"_s, 30, 2500);
            const Harness::Login login = harness.login();
            const bool setAside = harness.preferencesSetAside();
            if (!login.token.isEmpty()) {
                ++loggedIn;
                QVERIFY2(PasswordVerifier::verifyNow(login.verifier, kPassword),
                         qPrintable(u"kill %1: a token is stored without a verifier of the password"_s.arg(kill)));
                // The PIN lock greets by the stored name (gone only with the
                // whole preferences file).
                QVERIFY2(login.username == u"cashier1"_s || (setAside && login.username.isEmpty()),
                         qPrintable(u"kill %1: a token is stored beside the user name \"%2\""_s.arg(kill).arg(
                             login.username)));
            }

            const Harness::Start start = harness.start();
            qInfo("login kill %d %s: %s%s; start (%lld ms): %s", kill, at.text().constData(),
                  login.token.isEmpty() ? "not logged in" : "logged in", setAside ? ", preferences set aside" : "",
                  start.ms, qPrintable(start.said()));
            QCOMPARE(start.exitCode, 0);
            if (setAside) {
                QCOMPARE(start.lines.value(0), u"screen ApiPage"_s);
                harness.prepare(/*loggedIn=*/false);
            } else if (login.token.isEmpty()) {
                QCOMPARE(start.lines.value(0), u"screen LoginPage"_s);
            } else {
                QCOMPARE(start.lines.value(0), u"screen PinLock"_s);
                QCOMPARE(start.lines.value(1), u"screen POSPage"_s);
                QCOMPARE(start.lines.value(2), u"products 400 groups 8"_s);
            }
        }
        qInfo("login: %d kill points (%d left a login) in %.1f s", kills, loggedIn, double(clock.elapsed()) / 1000);
    }
};

QTEST_GUILESS_MAIN(TestRefreshFaults)
#include "tst_refreshfaults.moc"

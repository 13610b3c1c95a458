// The selling screen: cart operations against tbl_cart, the grid's group
// filter and columns, the badge, the opening loads, and the menu actions.
#include "model/orders/ordermodel.h"
#include "checkoutfixture.h"
#include "posfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/mytoast.h"
#include "app/splashscreen.h"
#include "database/databasehelper.h"
#include "networking/connectionstate.h"
#include "networking/networking.h"
#include "utils/errors.h"
#include "view/orders/orderpage.h"
#include "view/pos/pospage.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QFile>
#include <QTest>
#include <memory>

using namespace PosFixture;

namespace {

// A selling screen outside any stack, with its list models under test.
struct Selling
{
    MyApp app{/*deferStart=*/true};
    std::unique_ptr<POSPage> page = std::make_unique<POSPage>(app);
    QAbstractItemModelTester productsTester{page->products(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester groupsTester{page->groups(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester cartTester{page->cart(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    POSPage &operator*() { return *page; }
    POSPage *operator->() { return page.get(); }
};

// "id/category x count" per line of the list.
QStringList listed(const POSPage &page)
{
    QStringList lines;
    for (const CartProduct &line : page.cart()->lines())
        lines << QStringLiteral("%1/%2 x%3")
                     .arg(line.productId)
                     .arg(line.category.value_or(QStringLiteral("-")))
                     .arg(line.count);
    return lines;
}

// The same from tbl_cart, in row order.
QStringList stored(const TestEnv &env)
{
    QStringList lines;
    for (const QStringList &row : env.sql(QStringLiteral(
             "SELECT cart_productid, cart_productcat, cart_productcount FROM tbl_cart ORDER BY cart_id")))
        lines << QStringLiteral("%1/%2 x%3").arg(row[0], row[1] == u"NULL" ? QStringLiteral("-") : row[1], row[2]);
    return lines;
}

QStringList productNames(const ProductListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row).data(ProductListModel::NameRole).toString();
    return names;
}

void createQueueTable(int rows)
{
    TestEnv::wait(OrderModel::createDataList());
    for (int i = 0; i < rows; ++i)
        TestEnv::wait(DatabaseHelper::instance().insertTable({{QStringLiteral("key"), QStringLiteral("k%1").arg(i)}},
                                                             QStringLiteral("tbl_datalist")));
}

} // namespace

class TestPOSPage : public QObject
{
    Q_OBJECT

private slots:
    // Taps raise the count of the matching line; remove marks lower it and
    // take the line and its row away at 0. List and table agree throughout.
    void addAndRemoveAgainstTheTable()
    {
        TestEnv env;
        Selling s;
        const CartProduct burger = tapped(7, QStringLiteral("3"));

        TestEnv::wait(s.app.cart().addToCart(burger));
        QCOMPARE(listed(*s), QStringList{"7/3 x1"});
        QCOMPARE(stored(env), QStringList{"7/3 x1"});
        QCOMPARE(env.toasts(), QStringList{"New Product Added"});

        TestEnv::wait(s.app.cart().addToCart(burger));
        TestEnv::wait(s.app.cart().addToCart(burger));
        QCOMPARE(listed(*s), QStringList{"7/3 x3"});
        QCOMPARE(stored(env), QStringList{"7/3 x3"});
        QCOMPARE(env.toasts(), (QStringList{"New Product Added", "Cart Updated", "Cart Updated"}));

        TestEnv::wait(s.app.cart().removeProduct(s->cart()->lines().at(0)));
        QCOMPARE(listed(*s), QStringList{"7/3 x2"});
        QCOMPARE(stored(env), QStringList{"7/3 x2"});

        TestEnv::wait(s.app.cart().removeProduct(s->cart()->lines().at(0)));
        TestEnv::wait(s.app.cart().removeProduct(s->cart()->lines().at(0)));
        QCOMPARE(listed(*s), QStringList{});
        QCOMPARE(stored(env), QStringList{});
        // Removing does not toast.
        QCOMPARE(env.toasts().size(), 3);
    }

    // A combo and a product with the same id are separate lines; a remove
    // mark on one never changes the other, in the list or in the table.
    void comboAndProductSharingAnId_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("remove the combo") << 1 << QStringList{"7/3 x2"};
        QTest::newRow("remove the product") << 0 << QStringList{"7/3 x1", "7/combo x1"};
    }
    void comboAndProductSharingAnId()
    {
        QFETCH(int, removed);
        QFETCH(QStringList, left);
        TestEnv env;
        Selling s;
        TestEnv::wait(s.app.cart().addToCart(tapped(7, QStringLiteral("3"))));
        TestEnv::wait(s.app.cart().addToCart(tapped(7, QStringLiteral("3"))));
        TestEnv::wait(s.app.cart().addToCart(tapped(7, QStringLiteral("combo"), QStringLiteral("Burger menu"))));
        QCOMPARE(listed(*s), (QStringList{"7/3 x2", "7/combo x1"}));
        QCOMPARE(stored(env), listed(*s));

        TestEnv::wait(s.app.cart().removeProduct(s->cart()->lines().at(removed)));
        QCOMPARE(listed(*s), left);
        QCOMPARE(stored(env), left);
    }

    // Taps that come faster than the database answers are applied one after
    // the other: none of them is lost.
    void quickTapsAddEveryUnit()
    {
        TestEnv env;
        seed({productRow(1, "Tea", "2", "5"), productRow(2, "Cake", "4.5", "5")});
        Selling s;
        TestEnv::wait(s->loadCatalogue());

        s->addProduct(0);
        s->addProduct(0);
        s->addProduct(1);
        s->addProduct(0);
        s.app.cart().removeProduct(
            s->cart()->lines().value(0, tapped(1, QStringLiteral("5")))); // queued behind the taps
        TestEnv::wait(s.app.cart().settled());
        QCOMPARE(listed(*s), (QStringList{"1/5 x2", "2/5 x1"}));
        QCOMPARE(stored(env), listed(*s));
    }

    // A tap on a tile of the filtered grid adds that product, with every
    // field of its row.
    void tapAddsTheTilesProduct()
    {
        TestEnv env;
        seed({productRow(1, "Tea", "2", "5"), productRow(2, "Cake", "4.50", "6", QStringLiteral("12")),
              productRow(3, "Pie", "3", "6", QVariant())});
        Selling s;
        TestEnv::wait(s->loadCatalogue());
        s->setCategory(6);
        TestEnv::wait(s->products()->settled());
        s->addProduct(0);
        s->addProduct(5); // no such tile
        TestEnv::wait(s.app.cart().settled());

        const auto rows = env.sql(QStringLiteral("SELECT cart_productid, cart_productcode, cart_productcat, "
                                                 "cart_productname, cart_productimage, cart_productprice, "
                                                 "cart_productTax, cart_productcount FROM tbl_cart"));
        QCOMPARE(rows, (QList<QStringList>{{"2", "C2", "6", "Cake", "/media/p.jpg", "4.5", "12.0", "1"}}));
    }

    // A line takes the tapped product's current price; the row keeps the
    // price it was inserted with.
    void changedPriceShowsInTheListOnly()
    {
        TestEnv env;
        Selling s;
        TestEnv::wait(
            s.app.cart().addToCart(tapped(4, QStringLiteral("2"), QStringLiteral("Soup"), QStringLiteral("6"))));
        TestEnv::wait(
            s.app.cart().addToCart(tapped(4, QStringLiteral("2"), QStringLiteral("Soup"), QStringLiteral("7.25"))));
        QCOMPARE(s->cart()->lines().at(0).price, QStringLiteral("7.25"));
        QCOMPARE(s->cart()->index(0).data(CartListModel::SubtitleRole).toString(), QStringLiteral("7.25 X 2"));
        QCOMPARE(env.sql(QStringLiteral("SELECT cart_productprice, cart_productcount FROM tbl_cart")),
                 (QList<QStringList>{{"6", "2"}}));
    }

    // A failed update leaves the line as it was and shows nothing; the
    // operations queued after it still run.
    void failedOperationsKeepTheQueueGoing()
    {
        TestEnv env;
        Selling s;
        TestEnv::wait(s.app.cart().addToCart(tapped(4, QStringLiteral("2"))));
        env.sql(QStringLiteral("ALTER TABLE tbl_cart RENAME TO tbl_cart_gone"));
        MyToast::instance()->clearHistory();

        s->addProduct(-1);
        auto failed = s.app.cart().addToCart(tapped(4, QStringLiteral("2")));
        auto later = s.app.cart().addToCart(tapped(4, QStringLiteral("2")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TestEnv::wait(std::move(failed)));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TestEnv::wait(std::move(later)));
        QCOMPARE(listed(*s), QStringList{"4/2 x1"});
        QCOMPARE(env.toasts(), QStringList{});

        env.sql(QStringLiteral("ALTER TABLE tbl_cart_gone RENAME TO tbl_cart"));
        TestEnv::wait(s.app.cart().addToCart(tapped(4, QStringLiteral("2"))));
        QCOMPARE(listed(*s), QStringList{"4/2 x2"});
        QCOMPARE(stored(env), QStringList{"4/2 x2"});
    }

    // A product without a name cannot be stored (the column is NOT NULL):
    // its line shows, no row is written and no toast says it was added.
    void productWithoutNameIsShownButNotStored()
    {
        TestEnv env;
        Selling s;
        CartProduct nameless = tapped(9, QStringLiteral("1"));
        nameless.name.reset();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TestEnv::wait(s.app.cart().addToCart(nameless)));
        QCOMPARE(listed(*s), QStringList{"9/1 x1"});
        QCOMPARE(stored(env), QStringList{});
        QCOMPARE(env.toasts(), QStringList{});
    }

    // The badge counts lines, not units.
    void badgeCountsLines()
    {
        TestEnv env;
        Selling s;
        QSignalSpy changed(s.page.get(), &POSPage::cartLineCountChanged);
        TestEnv::wait(s.app.cart().addToCart(tapped(1, QStringLiteral("2"))));
        TestEnv::wait(s.app.cart().addToCart(tapped(1, QStringLiteral("2"))));
        QCOMPARE(s->cartLineCount(), 1);
        TestEnv::wait(s.app.cart().addToCart(tapped(2, QStringLiteral("2"))));
        QCOMPARE(s->cartLineCount(), 2);
        TestEnv::wait(s.app.cart().removeProduct(s->cart()->lines().at(1)));
        QCOMPARE(s->cartLineCount(), 1);
        QVERIFY(changed.count() >= 3);
    }

    void gridColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("1000") << 1000.0 << 4;
        QTest::newRow("800.5") << 800.5 << 4;
        QTest::newRow("800") << 800.0 << 3;
        QTest::newRow("600") << 600.0 << 3;
        QTest::newRow("501") << 501.0 << 3;
        QTest::newRow("500") << 500.0 << 1;
        QTest::newRow("400") << 400.0 << 1;
        QTest::newRow("301") << 301.0 << 1;
        QTest::newRow("300") << 300.0 << 2;
        QTest::newRow("250") << 250.0 << 2;
        QTest::newRow("0") << 0.0 << 2;
    }
    void gridColumns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(POSPage::columnsFor(width), columns);
    }

    // Selecting a group shows only its products; "See All Products" shows
    // all again, combos and products without a group included. The group
    // buttons know which one is selected.
    void groupFilter()
    {
        TestEnv env;
        seed({productRow(1, "Tea", "2", "5"), productRow(2, "Menu", "9", "combo"), productRow(3, "Cake", "4", "7"),
              productRow(4, "Water", "1", "0"), productRow(5, "Coffee", "3", "5")},
             {groupRow(5, "Drinks"), groupRow(7, "Sweets"), groupRow(QVariant(), QVariant())});
        Selling s;
        TestEnv::wait(s->loadCatalogue());
        const QStringList all{"Tea", "Menu", "Cake", "Water", "Coffee"};
        QCOMPARE(productNames(*s->products()), all);

        s->setCategory(5);
        TestEnv::wait(s->products()->settled());
        QCOMPARE(productNames(*s->products()), (QStringList{"Tea", "Coffee"}));
        QCOMPARE(s->groups()->index(0).data(GroupListModel::SelectedRole).toBool(), true);
        QCOMPARE(s->groups()->index(1).data(GroupListModel::SelectedRole).toBool(), false);

        s->setCategory(8);
        TestEnv::wait(s->products()->settled());
        QCOMPARE(productNames(*s->products()), QStringList{});

        // A group without id or name: empty label, value 1.
        QCOMPARE(s->groups()->index(2).data(GroupListModel::LabelRole).toString(), QString());
        QCOMPARE(s->groups()->index(2).data(GroupListModel::ValueRole).toLongLong(), 1);

        s->showAllProducts();
        TestEnv::wait(s->products()->settled());
        QCOMPARE(productNames(*s->products()), all);
        QCOMPARE(s->selectedCategory(), std::nullopt);
        QCOMPARE(s->groups()->index(0).data(GroupListModel::SelectedRole).toBool(), false);

        // A new catalogue keeps the selected group.
        s->setCategory(7);
        seed({productRow(6, "Tart", "5", "7"), productRow(7, "Juice", "2", "5")});
        TestEnv::wait(s->loadCatalogue());
        QCOMPARE(productNames(*s->products()), QStringList{"Tart"});
    }

    // The opening loads: cart, products with their tile texts and image
    // addresses, groups; empty tables say so.
    void openingLoads()
    {
        TestEnv env;
        env.storeCompany();
        seed({productRow(1, "Tea", "2", "5", QStringLiteral("5"), QStringLiteral("/media/tea.jpg"))},
             {groupRow(5, "Drinks")});
        TestEnv::wait(DatabaseHelper::instance().insertCart({{"cart_productid", 1},
                                                             {"cart_productname", "Tea"},
                                                             {"cart_productprice", "2"},
                                                             {"cart_productimage", "/media/tea.jpg"},
                                                             {"cart_productcount", 3},
                                                             {"cart_productTax", "5"}}));
        Selling s;
        QCOMPARE(s->productsStatus(), POSPage::ListStatus::Loading);
        TestEnv::wait(s->opening());

        QCOMPARE(s->productsStatus(), POSPage::ListStatus::Ready);
        QCOMPARE(s->groupsStatus(), POSPage::ListStatus::Ready);
        QCOMPARE(listed(*s), QStringList{"1/- x3"});
        const QModelIndex tile = s->products()->index(0);
        QCOMPARE(tile.data(ProductListModel::PriceTextRole).toString(), QStringLiteral("2.0 AED"));
        QCOMPARE(tile.data(ProductListModel::ImageUrlRole).toString(),
                 QStringLiteral("http://") + env.backend().hostPort() + QStringLiteral("/media/tea.jpg"));
        QCOMPARE(s->cart()->index(0).data(CartListModel::ImageUrlRole).toString(),
                 env.backend().baseUrl() + QStringLiteral("/media/tea.jpg"));

        seed({}, {});
        TestEnv::wait(s->loadCatalogue());
        QCOMPARE(s->productsStatus(), POSPage::ListStatus::Empty);
        QCOMPARE(s->groupsStatus(), POSPage::ListStatus::Empty);

        // A failed read shows the progress indicator again.
        env.sql(QStringLiteral("INSERT INTO tbl_product (product_id, product_vat) VALUES (1, 'x')"));
        TestEnv::wait(s->loadCatalogue());
        QCOMPARE(s->productsStatus(), POSPage::ListStatus::Loading);
    }

    // The cart is read back from tbl_cart when the screen opens again, even
    // after the application restarted.
    void cartSurvivesARestart()
    {
        TestEnv env;
        {
            Selling s;
            TestEnv::wait(
                s.app.cart().addToCart(tapped(1, QStringLiteral("2"), QStringLiteral("Tea"), QStringLiteral("12"))));
            TestEnv::wait(
                s.app.cart().addToCart(tapped(1, QStringLiteral("2"), QStringLiteral("Tea"), QStringLiteral("12"))));
            TestEnv::wait(s.app.cart().addToCart(
                tapped(2, QStringLiteral("combo"), QStringLiteral("Menu"), QStringLiteral("9.5"), 0.0)));
        }
        DatabaseHelper::instance().closeForTesting();

        Selling again;
        TestEnv::wait(again.app.cart().getCart());
        QCOMPARE(listed(*again), (QStringList{"1/2 x2", "2/combo x1"}));
        QCOMPARE(again->cart()->index(0).data(CartListModel::SubtitleRole).toString(), QStringLiteral("12.0 X 2"));
        QCOMPARE(again->cart()->lines().at(0).tax, std::optional<double>(5.0));
        QCOMPARE(again->cartPanel()->totalText(), QStringLiteral("Total: 34.70 AED"));
    }

    // "Update Products" empties the cart table and the cart panel, and
    // reads the catalogue again; the menu closes when all is done.
    void updateProductsEmptiesPanelAndTable()
    {
        TestEnv env;
        env.setOnline(false);
        env.storeCompany();
        seed({productRow(1, "Tea", "2", "5")});
        Selling s;
        TestEnv::wait(s->opening());
        TestEnv::wait(s.app.cart().addToCart(tapped(1, QStringLiteral("5"))));
        TestEnv::wait(s.app.cart().addToCart(tapped(2, QStringLiteral("5"))));
        seed({productRow(1, "Tea", "2", "5"), productRow(3, "Scone", "3", "5")});
        s->setMenuOpen(true);

        auto update = s->runUpdateProducts();
        QVERIFY(s->isMenuOpen());
        TestEnv::wait(std::move(update));
        QCOMPARE(listed(*s), QStringList{});
        QCOMPARE(stored(env), QStringList{});
        QCOMPARE(s->cartPanel()->subTotalText(), QStringLiteral("SubTotal:  0 AED"));
        QCOMPARE(productNames(*s->products()), (QStringList{"Tea", "Scone"}));
        QVERIFY(!s->isMenuOpen());
    }

    // A tap that lands while the catalogue is refreshed leaves no row behind
    // that the list does not show.
    void tapDuringUpdateProductsLeavesNoStrayRow()
    {
        TestEnv env;
        env.setOnline(false);
        Selling s;
        auto update = s->runUpdateProducts();
        auto tap = s.app.cart().addToCart(tapped(1, QStringLiteral("5")));
        TestEnv::wait(std::move(tap));
        TestEnv::wait(std::move(update));
        QCOMPARE(stored(env), listed(*s));
    }

    // "Logout" closes the menu and shows a fresh start screen on an emptied
    // stack, whatever the logout achieved (here: offline).
    void logoutRestartsTheApplication()
    {
        TestEnv env;
        env.setOnline(false);
        MyApp app(/*deferStart=*/true);
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);
        QPointer<POSPage> guard(page);
        page->setMenuOpen(true);

        TestEnv::wait(page->runLogout());
        QCOMPARE(app.stack().depth(), 1);
        QVERIFY(app.stack().topAs<SplashScreen>());
        QVERIFY(guard.isNull() || !guard->isMenuOpen());
        QTRY_VERIFY(guard.isNull());
    }

    // The count of queued orders reads tbl_datalist; a queue table that
    // does not exist (nothing was ever queued, or it was lost) is an empty
    // queue.
    void queuedOrderCount()
    {
        TestEnv env;
        env.setOnline(false); // queue passes stay silent
        Selling s;
        TestEnv::wait(s->getOfflieOrder());
        QCOMPARE(s->queuedOrders(), 0);
        createQueueTable(2);
        TestEnv::wait(s->getOfflieOrder());
        QCOMPARE(s->queuedOrders(), 2);
        env.sql(QStringLiteral("DROP TABLE tbl_datalist"));
        TestEnv::wait(s->getOfflieOrder());
        QCOMPARE(s->queuedOrders(), 0);
    }

    // A fresh install has no queue table: counting the queue, online or
    // offline, writes nothing to the log about it.
    void freshInstallCountsQuietly_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }
    void freshInstallCountsQuietly()
    {
        QFETCH(bool, online);
        TestEnv env;
        Checkout::openSession(env);
        env.setOnline(online);
        Selling s;
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
        TestEnv::wait(s->getOfflieOrder());
        TestEnv::wait(s->getOfflieOrder());
        qInstallMessageHandler(previous);
        QCOMPARE(s->queuedOrders(), 0);
        const QStringList aboutTheQueue = logged.filter(QStringLiteral("tbl_datalist"));
        QVERIFY2(aboutTheQueue.isEmpty(), qPrintable(aboutTheQueue.join(u'\n')));
        QVERIFY(logged.filter(QStringLiteral("not counted")).isEmpty());
    }

    // The title bar's connection state follows the probe's last answer and
    // the count of queued orders.
    void connectionState()
    {
        TestEnv env;
        env.setOnline(false); // queue passes stay silent
        ConnectionState::instance().forget();
        Selling s;
        QSignalSpy changed(s.page.get(), &POSPage::connectionChanged);
        QCOMPARE(s->connectionText(), QStringLiteral("Checking connection"));
        QVERIFY(!s->isOnline());

        createQueueTable(2);
        TestEnv::wait(s->getOfflieOrder()); // counts, then probes for the background send
        QCOMPARE(s->connectionText(), QStringLiteral("Offline \u00b7 2 orders waiting"));
        QCOMPARE(changed.size(), 2);

        env.setOnline(true);
        QVERIFY(TestEnv::wait(Networking::checkConnectivity()));
        QCOMPARE(s->connectionText(), QStringLiteral("Online \u00b7 2 orders waiting"));
        QVERIFY(s->isOnline());
        QCOMPARE(changed.size(), 3);

        env.setOnline(false);
        env.sql(QStringLiteral("DELETE FROM tbl_datalist WHERE rowid = (SELECT MIN(rowid) FROM tbl_datalist)"));
        TestEnv::wait(s->getOfflieOrder());
        QCOMPARE(s->connectionText(), QStringLiteral("Offline \u00b7 1 order waiting"));
        env.sql(QStringLiteral("DELETE FROM tbl_datalist"));
        TestEnv::wait(s->getOfflieOrder());
        QCOMPARE(s->connectionText(), QStringLiteral("Offline"));
        ConnectionState::instance().forget();
    }

    // The README tells every state the title bar can show: each text of
    // the connection state, the queue's count after it, the refused count.
    void readmeTellsEveryConnectionState()
    {
        QFile readme(QStringLiteral(README_MD));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype start = text.indexOf(QStringLiteral("- **Connection state**"));
        QVERIFY(start >= 0);
        const QString section = text.mid(start, text.indexOf(QStringLiteral("\n- **"), start + 1) - start);

        TestEnv env;
        env.setOnline(false);
        ConnectionState::instance().forget();
        Selling s;
        QStringList shown{s->connectionText()};
        createQueueTable(3);
        TestEnv::wait(s->getOfflieOrder());
        shown << s->connectionText();
        env.setOnline(true);
        QVERIFY(TestEnv::wait(Networking::checkConnectivity()));
        shown << s->connectionText();
        ConnectionState::instance().recordBackend(false);
        shown << s->connectionText();
        env.sql(QStringLiteral("DELETE FROM tbl_datalist WHERE rowid > (SELECT MIN(rowid) FROM tbl_datalist)"));
        TestEnv::wait(s->countQueue());
        shown << s->connectionText().section(u'\u00b7', 1).prepend(u' ' + QString(QChar(0xb7)));
        env.sql(QStringLiteral("CREATE TABLE tbl_refusal (refusal_key TEXT PRIMARY KEY NOT NULL, refusal_status "
                               "INTEGER NOT NULL, refusal_body BLOB NOT NULL, refusal_time TEXT NOT NULL)"));
        env.sql(QStringLiteral("INSERT INTO tbl_refusal SELECT key, 422, '', '' FROM tbl_datalist"));
        TestEnv::wait(s->countQueue());
        shown << s->refusedText();
        ConnectionState::instance().forget();
        QCOMPARE(
            shown,
            (QStringList{"Checking connection", "Offline \u00b7 3 orders waiting", "Online \u00b7 3 orders waiting",
                         "Backend unreachable \u00b7 3 orders waiting", " \u00b7 1 order waiting", "1 order refused"}));
        // Each state, each count as it follows a state, the refused count,
        // and the outage as the title bar writes it.
        QStringList told{QStringLiteral("Checking connection"), QStringLiteral("Online"), QStringLiteral("Offline"),
                         QStringLiteral("Backend unreachable"), shown[3]};
        for (const QString &counted : shown.mid(1, 4))
            told << counted.mid(counted.indexOf(QStringLiteral(" \u00b7 ")));
        told << shown[5];
        for (const QString &state : std::as_const(told))
            QVERIFY2(section.contains(u'"' + state + u'"'), qPrintable(state));
    }

    // "Remove All Orders" closes the menu and asks first: Cancel changes
    // nothing, OK removes and counts again. Nothing is removed without an
    // open confirmation.
    void removeAllOrdersAsksFirst()
    {
        TestEnv env;
        env.setOnline(false); // queue passes stay silent
        createQueueTable(2);
        Selling s;
        TestEnv::wait(s->getOfflieOrder());
        s->setMenuOpen(true);

        s->askRemoveAllOrders();
        QVERIFY(!s->isMenuOpen());
        QVERIFY(s->isConfirmingRemoveAll());
        s->cancelRemoveAllOrders();
        QVERIFY(!s->isConfirmingRemoveAll());
        s->removeAllOrders(); // no confirmation open: ignored
        QTest::qWait(50);
        QCOMPARE(s->queuedOrders(), 2);
        QCOMPARE(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")), (QList<QStringList>{{"2"}}));

        s->askRemoveAllOrders();
        TestEnv::wait(DatabaseHelper::instance().insertTable({{"key", "k9"}}, QStringLiteral("tbl_datalist")));
        s->removeAllOrders();
        QVERIFY(!s->isConfirmingRemoveAll());
        // Every row goes, also the one queued while the question was open,
        // and the badge is counted again afterwards.
        QTRY_COMPARE(s->queuedOrders(), 0);
        QCOMPARE(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")), (QList<QStringList>{{"0"}}));
    }

    // "Sync Orders" closes the menu when the send has ended and counts again.
    void syncOrdersClosesTheMenuAndCounts()
    {
        TestEnv env;
        env.setOnline(false);
        Selling s;
        createQueueTable(1);
        s->setMenuOpen(true);
        TestEnv::wait(s->runSyncOrders());
        QVERIFY(!s->isMenuOpen());
        QCOMPARE(QString::number(s->queuedOrders()),
                 env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")).value(0).value(0));
    }

    // Shown again after another screen covered it, the screen reads the
    // catalogue again; an unchanged catalogue leaves the grid as it was.
    void catalogueReadAgainWhenShownAgain()
    {
        TestEnv env;
        seed({productRow(1, "Tea", "2", "5")});
        MyApp app(/*deferStart=*/true);
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);
        TestEnv::wait(page->opening());
        QSignalSpy resets(page->products(), &QAbstractItemModel::modelReset);

        page->openCompleted();
        app.stack().back();
        QTest::qWait(100);
        QCOMPARE(resets.count(), 0);

        page->openCompleted();
        seed({productRow(1, "Tea", "2", "5"), productRow(2, "Cake", "3", "5")});
        app.stack().back();
        QTRY_COMPARE(productNames(*page->products()), (QStringList{"Tea", "Cake"}));
    }

    // "Completed" closes the side panel and opens the completed orders on top.
    void completedOpensTheOrders()
    {
        TestEnv env;
        MyApp app(/*deferStart=*/true);
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);
        page->setSidePanelOpen(true);
        page->openCompleted();
        QVERIFY(!page->isSidePanelOpen());
        QCOMPARE(app.stack().depth(), 2);
        QVERIFY(app.stack().topAs<OrderPage>());
        app.stack().back();
        QCOMPARE(app.stack().top(), page);
    }
};

QTEST_MAIN(TestPOSPage)
#include "tst_pospage.moc"

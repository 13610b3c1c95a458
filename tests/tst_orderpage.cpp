// The orders list: loading when opened and on refresh, "No Order Found",
// the progress indicator while pending and after an error, only the latest
// load shown, the card texts, the view button opening the right invoice, and
// the QML view with 5,000 orders creating only the visible cards.
#include "testenv.h"
#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "view/invoice/invoicepage.h"
#include "view/orders/orderpage.h"
#include "utils/json.h"

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Drives the orders screen against a scripted backend, first through the page object alone and
// then through the QML view it supplies. A typical test builds a Fixture, registers a reply for
// the orders path, opens the page and spins the event loop until loading ends, then checks the
// model, the state flags and the number of requests. The reply has to be registered before the
// load it is meant for. Tests that must await one particular load construct the page themselves
// and call load(), because the returned task tells them when that load ended. The plugin import
// links the static QML module into the executable, so that the view tests can create its types.
Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

const QString kGet = QStringLiteral("GET");
const QString kOrders = QStringLiteral("/orders/app/api/completed");

// Only the id, ticket and invoice number vary; the fixed date and statuses let tests spell out the
// card texts in full. The single entry in invdetails and the empty combo list are what make the
// opened invoice have exactly one line.
Json orderJson(int id, int ticket, const QString &invoice)
{
    return Json{{"id", id},
                {"invoice_number", invoice.toStdString()},
                {"payment_status", "Paid"},
                {"invoice_date", "2024-05-01"},
                {"ticket_no", ticket},
                {"delivery_status", "Delivered"},
                {"discount", "0.00"},
                {"paytype", "Cash"},
                {"gross_total", "10.00"},
                {"net_total", "10.50"},
                {"vat_amount", "0.50"},
                {"invdetails",
                 Json::array({Json{{"product", {{"id", 5}, {"name", "Falafel Wrap"}}},
                                   {"quantity", 1},
                                   {"gross_total", "10.00"},
                                   {"net_amount", "10.50"},
                                   {"vat_amount", "0.50"}}})},
                {"combo_invdetails", Json::array()}};
}

// Numbers from 1, so row r holds ticket r + 1: orders(2) gives ids 101 and 102, tickets 1 and 2,
// and invoices INV-1 and INV-2.
Json orders(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(orderJson(100 + i, i, QStringLiteral("INV-%1").arg(i)));
    return list;
}

struct Fixture
{
    // Must stay declared before app: members are built in this order and destroyed in reverse, so
    // the environment exists for as long as the application object does.
    TestEnv env;
    MyApp app;
    // Null until open() is called, and not deleted by this struct.
    OrderPage *page = nullptr;

    Fixture()
    {
        // Runs after app has been constructed but before a page exists, so company and token are
        // in place for the first load.
        env.storeCompany();
        env.store(QStringLiteral("token"), QStringLiteral("tok"));
    }
    // Opens the screen on top, as the selling screen's "Completed" does.
    OrderPage *open()
    {
        page = new OrderPage(app);
        app.stack().push(page);
        return page;
    }
    // Processes events while it waits, which the download needs in order to finish. Call open()
    // first, since page is dereferenced here. It does not suit a load that fails without data,
    // because isLoading() then stays true.
    void waitLoaded() { QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 10000); }
};

} // namespace

class TestOrderPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, as the style has to be chosen before the first QML that uses Qt
    // Quick Controls is loaded.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void opensWithTheDownloadedOrders()
    {
        Fixture f;
        Json list = orders(2);
        // Makes the ticket differ from both the row (0) and the id (101), so "#15" can only come
        // from ticket_no.
        list[0]["ticket_no"] = 15;
        // A JSON null is shown as the word "null", not as a blank; the check on the second text of
        // row 1 below relies on this.
        list[1]["invoice_number"] = nullptr;
        f.env.backend().onJson(kGet, kOrders, 200, list);
        OrderPage *page = f.open();
        QVERIFY(page->isLoading());
        f.waitLoaded();
        QVERIFY(!page->isEmpty());
        QCOMPARE(f.env.backend().count(kGet, kOrders), 1);

        OrderListModel *model = page->orders();
        // Checks the model's consistency now and whenever it signals a change, and reports
        // violations as test failures.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 2);
        auto texts = [&](int row) {
            QStringList result;
            // Counts through the enum, so the roles from TicketRole to DeliveryStatusRole must
            // stay contiguous and in the order of the expected list: ticket, invoice, date,
            // payment status, delivery status.
            for (int role = OrderListModel::TicketRole; role <= OrderListModel::DeliveryStatusRole; ++role)
                result << model->data(model->index(row), role).toString();
            return result;
        };
        QCOMPARE(texts(0),
                 (QStringList{"#15", "INV-1", "Date:- 2024-05-01", "Status:- Paid", "Delivery Status:- Delivered"}));
        QCOMPARE(texts(1).value(1), QStringLiteral("null"));
    }

    void emptyOrFailedDownloadShowsNoOrderFound_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no completed orders") << 200 << QByteArray("[]");
        // The body is an object, not a list. An HTTP error still ends the load and counts as
        // having no orders, unlike the offline case in errorKeepsTheProgressIndicator.
        QTest::newRow("server error") << 500 << QByteArray(R"({"detail":"boom"})");
    }
    void emptyOrFailedDownloadShowsNoOrderFound()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Fixture f;
        f.env.backend().on(kGet, kOrders, status, body);
        OrderPage *page = f.open();
        f.waitLoaded();
        QVERIFY(page->isEmpty());
        QCOMPARE(page->orders()->rowCount(), 0);
    }

    void errorKeepsTheProgressIndicator()
    {
        Fixture f;
        f.env.setOnline(false); // and nothing cached yet
        OrderPage page(f.app);
        // load() completes without throwing although there was nothing to show. The page still
        // reports loading and not empty, so a failure is not mistaken for an empty list.
        TestEnv::wait(page.load());
        QVERIFY(page.isLoading());
        QVERIFY(!page.isEmpty());
    }

    void refreshDownloadsAgain()
    {
        Fixture f;
        f.env.backend().onJson(kGet, kOrders, 200, orders(1));
        OrderPage *page = f.open();
        f.waitLoaded();
        QCOMPARE(page->orders()->rowCount(), 1);

        // Replaces the earlier reply for this path, while the request count keeps running: one
        // from opening plus one from refreshing makes 2.
        f.env.backend().onJson(kGet, kOrders, 200, orders(3));
        // Created after the first load has ended, so it sees just the refresh: one change when
        // loading starts and one when the result is in, hence the count of 2.
        QSignalSpy state(page, &OrderPage::stateChanged);
        page->refresh();
        QVERIFY(page->isLoading()); // the progress indicator while pending
        f.waitLoaded();
        QCOMPARE(f.env.backend().count(kGet, kOrders), 2);
        QCOMPARE(page->orders()->rowCount(), 3);
        QCOMPARE(state.count(), 2);
    }

    void onlyTheLatestLoadIsShown()
    {
        Fixture f;
        f.env.backend().onJson(kGet, kOrders, 200, orders(1));
        OrderPage page(f.app);
        TestEnv::wait(page.load()); // one order cached

        // A slow download, then a load from the cache that ends first.
        f.env.backend().on(kGet, kOrders,
                           FakeResponse{.status = 200, .body = JsonUtil::dump(orders(4)), .delayMs = 400});
        // The task is kept rather than awaited, so that this load is still running when the next
        // one starts.
        auto slow = page.load();
        // The first load made request 1, so a count of 2 means the slow request has reached the
        // backend. Going offline before that could change how the slow load itself is served.
        QTRY_COMPARE(f.env.backend().count(kGet, kOrders), 2);
        f.env.setOnline(false);
        TestEnv::wait(page.load());
        QCOMPARE(page.orders()->rowCount(), 1);
        // Lets the 400 ms reply arrive. Its four orders belong to an overtaken load and must be
        // dropped, so the count stays at 1 instead of becoming 4.
        TestEnv::wait(std::move(slow));
        QCOMPARE(page.orders()->rowCount(), 1);
        QVERIFY(!page.isLoading());
    }

    void viewButtonOpensThatInvoice()
    {
        Fixture f;
        f.env.backend().onJson(kGet, kOrders, 200, orders(3));
        OrderPage *page = f.open();
        f.waitLoaded();
        // Takes a zero-based row, so 1 means INV-2. The invoice is pushed above the orders page,
        // which gives depth 2.
        page->openInvoice(1);
        QCOMPARE(f.app.stack().depth(), 2);
        auto *invoice = f.app.stack().topAs<InvoicePage>();
        QVERIFY(invoice);
        QCOMPARE(invoice->order().invoiceNumber, QStringLiteral("INV-2"));
        QCOMPARE(invoice->order().lines.size(), 1);

        f.app.stack().back();
        QCOMPARE(f.app.stack().top(), page);
        // With three orders the valid rows are 0 to 2; 3 and -1 lie just beyond either end and
        // must leave the stack unchanged.
        page->openInvoice(3);
        page->openInvoice(-1);
        QCOMPARE(f.app.stack().top(), page);
    }

    void viewShowsCardsAndRecyclesThem()
    {
        Fixture f;
        // Named charset: the fake sends it uncompressed, which keeps this quick.
        f.env.backend().on(kGet, kOrders,
                           FakeResponse{.status = 200,
                                        .body = JsonUtil::dump(orders(5000)),
                                        .contentType = "application/json; charset=utf-8"});
        // Declared before the engine and the view, so it is destroyed after them; the view holds a
        // pointer to it in its "screen" property.
        OrderPage screen(f.app);
        OrderPage *page = &screen;
        // Awaited in a plain event loop (polling loops slow big downloads down).
        TestEnv::wait(page->load());

        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        QQuickWindow window;
        window.resize(480, 800);
        QQmlComponent component(&engine, page->view());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The unique_ptr owns the view, as setParentItem() below sets only the visual parent.
        // Being declared last, it is destroyed before the window and the engine it depends on.
        // "screen" is passed as an initial property so that it is set before the bindings are
        // first evaluated.
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(page)}}));
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(view.get());
        item->setParentItem(window.contentItem());
        // The list creates cards to fill its height, so without a size the checks on visible cards
        // would have nothing to find.
        item->setSize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto *list = item->findChild<QQuickItem *>(QStringLiteral("orderList"));
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QCOMPARE(list->property("count").toInt(), 5000);
        QVERIFY(list->property("reuseItems").toBool());
        QStringList names;
        collectNames(item, names);
        for (const QString &expected : {QStringLiteral("All Orders"), QStringLiteral("#1"), QStringLiteral("INV-1"),
                                        QStringLiteral("Date:- 2024-05-01"), QStringLiteral("Status:- Paid"),
                                        QStringLiteral("Delivery Status:- Delivered"), QStringLiteral("View"),
                                        QStringLiteral("Refresh"), QStringLiteral("Menu")})
            QVERIFY2(names.contains(expected), qPrintable(expected + QStringLiteral(" not in ") + names.join(u',')));
        QVERIFY(!names.contains(QStringLiteral("No Order Found")));

        // Only the cards in sight exist, also after scrolling to the end.
        auto cards = [&] { return list->property("contentItem").value<QQuickItem *>()->childItems().size(); };
        // Counts every child of the content item, including cards held just outside the view, so
        // the limit is loose, yet far below 5000.
        QVERIFY2(cards() < 30, qPrintable(QString::number(cards())));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        // Cards appear as the list is laid out again, hence the retries. names is cleared on each
        // try because collectNames() only appends.
        QTRY_VERIFY([&] {
            names.clear();
            collectNames(item, names);
            return names.contains(QStringLiteral("#5000"));
        }());
        QVERIFY2(cards() < 30, qPrintable(QString::number(cards())));

        // Tapping the view button of a card opens that order's invoice.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QQuickItem *second = nullptr;
        // Assigned inside the condition, so the button found by the successful try is still
        // available for the click.
        QTRY_VERIFY((second = viewButtonOf(item, QStringLiteral("INV-2"))) != nullptr);
        // mouseClick() expects window coordinates, and the scene of a QQuickWindow uses the same
        // ones.
        const QPointF centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(f.app.stack().topAs<InvoicePage>());
        QCOMPARE(f.app.stack().topAs<InvoicePage>()->order().invoiceNumber, QStringLiteral("INV-2"));
    }

    void viewShowsNoOrderFound()
    {
        Fixture f;
        f.env.backend().onJson(kGet, kOrders, 200, Json::array());
        OrderPage *page = f.open();
        f.waitLoaded();
        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        QQuickWindow window;
        window.resize(480, 800);
        QQmlComponent component(&engine, page->view());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(page)}}));
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(view.get());
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *label = item->findChild<QQuickItem *>(QStringLiteral("noOrders"));
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->property("text").toString(), QStringLiteral("No Order Found"));
        QVERIFY(!item->findChild<QQuickItem *>(QStringLiteral("progress"))->isVisible());
        QVERIFY(item->findChild<QQuickItem *>(QStringLiteral("refreshButton"))->isVisible());

        // Refresh: the progress indicator while the new load is pending.
        f.env.backend().on(kGet, kOrders, FakeResponse{.status = 200, .body = "[]", .delayMs = 300});
        // Emits the signal by name, which runs the handler directly. The indicator can therefore
        // be checked at once, while the 300 ms delay keeps the load pending.
        QMetaObject::invokeMethod(item->findChild<QQuickItem *>(QStringLiteral("refreshButton")), "clicked");
        QVERIFY(item->findChild<QQuickItem *>(QStringLiteral("progress"))->isVisible());
        QVERIFY(!label->isVisible());
        QTRY_VERIFY(label->isVisible());
    }

private:
    // Walks the visual tree depth first and skips hidden branches, so a name in the list means
    // that the user can currently see its item.
    static void collectNames(QQuickItem *item, QStringList &names)
    {
        if (!item->isVisible())
            return;
        // Accessible is an attached property; QQmlProperty needs the item's QML context to resolve
        // that name. Items without a value give an invalid or empty result and are passed over.
        const QVariant name = QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item)).read();
        if (name.isValid() && !name.toString().isEmpty())
            names << name.toString();
        for (QQuickItem *child : item->childItems())
            collectNames(child, names);
    }

    // The view button of the visible card showing 'invoice'.
    static QQuickItem *viewButtonOf(QQuickItem *item, const QString &invoice)
    {
        if (!item->isVisible())
            return nullptr;
        // An item without this property yields an empty string, which matches no real invoice
        // number. If a match has no view button, the search goes on through its children.
        if (item->property("invoiceNumber").toString() == invoice)
            for (QQuickItem *child : item->findChildren<QQuickItem *>(QStringLiteral("viewButton")))
                return child;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *button = viewButtonOf(child, invoice))
                return button;
        // Also the result when the card has not been created yet, which is why the caller retries.
        return nullptr;
    }
};

// Creates a GUI application, which the windows in the view tests require. The moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestOrderPage)
#include "tst_orderpage.moc"

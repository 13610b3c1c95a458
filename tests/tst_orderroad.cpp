// The road of an order, offscreen, through the real window and views
// against the fake backend: the payment screen over the selling screen,
// payment type tiles, the card number warning, typing, "Validate And Pay",
// the result screen and its way back to a fresh selling screen.
#include "checkoutfixture.h"

#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "model/orders/ordermodel.h"
#include "view/checkout/proceedorder.h"
#include "view/pos/pospage.h"
#include "view/result/responsepage.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

using namespace Checkout;

namespace {

// The first visible item below 'root' for which 'match' holds.
QQuickItem *find(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (match(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = find(child, match))
            return found;
    return nullptr;
}

// The road runs in the window of the application: Main.qml with its shell.
struct Window
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;

    explicit Window(MyApp &app)
    {
        QmlSetup::configure(engine);
        engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
        engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    }
    ~Window() { QmlSetup::tearDown(engine); }

    QQuickItem *root() const { return window->contentItem(); }

    // A button, a label or a text by its text.
    QQuickItem *text(const QString &text) const
    {
        return find(root(), [&](QQuickItem *item) { return item->property("text").toString() == text; });
    }
    QQuickItem *button(const QString &label) const
    {
        return find(root(), [&](QQuickItem *item) {
            return item->inherits("QQuickAbstractButton") && item->property("text").toString() == label;
        });
    }
    QQuickItem *named(const QString &name) const
    {
        return find(root(), [&](QQuickItem *item) { return item->objectName() == name; });
    }
    // The text box of an InputField by its label.
    QQuickItem *field(const QString &label) const
    {
        QQuickItem *input = find(root(), [&](QQuickItem *item) {
            return item->property("label").toString() == label && item->property("field").isValid();
        });
        return input ? input->property("field").value<QQuickItem *>() : nullptr;
    }

    // Waits until the screen transitions have ended.
    void settle() const
    {
        QQuickItem *stack = find(root(), [](QQuickItem *item) { return item->objectName() == u"stackView"; });
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
    }

    void tap(QQuickItem *item) const
    {
        QVERIFY(item);
        settle();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    void type(QQuickItem *box, const QString &keys) const
    {
        QVERIFY(box);
        box->forceActiveFocus();
        for (const QChar key : keys)
            QTest::keyClick(window, key.toLatin1());
    }
};

void noCustomers(TestEnv &env)
{
    env.backend().on(QStringLiteral("GET"), kCustomers, 200, "[]");
    env.backend().on(QStringLiteral("GET"), kDrivers, 200, "[]");
}

// The payment screen open on the selling screen, as "Place Order" leaves it.
void openCheckout(MyApp &app)
{
    app.stack().push(new POSPage(app));
    app.stack().push(new ProceedOrder(app));
}

} // namespace

class TestOrderRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Card payment online: the warning, the number typed, the order
    // accepted, "Continue" to a fresh selling screen as the only screen.
    void cardOrderOnline()
    {
        TestEnv env;
        openSession(env, 201);
        noCustomers(env);
        addExampleCart();
        MyApp app;
        openCheckout(app);
        Window w(app);
        QVERIFY(w.window);

        QTRY_VERIFY(w.button(QStringLiteral("Validate And Pay 26.50 AED")));
        QTRY_VERIFY(w.text(QStringLiteral("25.5 AED")));
        w.tap(w.named(QStringLiteral("tile Card")));
        QTRY_VERIFY(w.field(QStringLiteral("Card No.:")));
        QVERIFY(!w.field(QStringLiteral("Cash:")));
        QCOMPARE(w.field(QStringLiteral("Card:"))->property("text").toString(), QStringLiteral("26.5"));

        w.tap(w.button(QStringLiteral("Validate And Pay 26.50 AED")));
        QTRY_VERIFY(w.text(QStringLiteral("Please enter card no")));
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kOrders), 0);

        w.type(w.field(QStringLiteral("Card No.:")), QStringLiteral("4111"));
        w.tap(w.button(QStringLiteral("Validate And Pay 26.50 AED")));
        QTRY_VERIFY(w.text(QStringLiteral("Order Placed")));
        QVERIFY(w.text(QStringLiteral("Thank for order in tarvik")));
        QVERIFY(app.stack().topAs<ResponsePage>());
        QCOMPARE(app.stack().depth(), 2);

        const auto posts = env.backend().requests(QStringLiteral("POST"), kOrders);
        QCOMPARE(posts.size(), 1);
        const Json order = JsonUtil::parse(posts[0].body);
        QVERIFY(order["paytype"] == "Card");
        QVERIFY(order["card_number"] == "4111");
        QVERIFY(order["cardAmount"] == 26.5);
        QCOMPARE(cartRows(env), 0);

        // The back action is refused on the result screen.
        app.stack().back();
        QVERIFY(app.stack().topAs<ResponsePage>());

        w.tap(w.button(QStringLiteral("Continue")));
        QTRY_COMPARE(app.stack().depth(), 1);
        QVERIFY(app.stack().topAs<POSPage>());
        QTRY_VERIFY(!w.text(QStringLiteral("Order Placed")));
    }

    // Offline: the order is queued and "Order Placed" shows the same; a
    // later synchronisation sends it.
    void cashOrderOfflineThenSynced()
    {
        TestEnv env;
        openSession(env, 201);
        noCustomers(env);
        env.setOnline(false);
        addExampleCart();
        MyApp app;
        openCheckout(app);
        Window w(app);

        QTRY_VERIFY(w.button(QStringLiteral("Validate And Pay 26.50 AED")));
        QQuickItem *discount = w.field(QStringLiteral("Discount:"));
        QVERIFY(discount);
        discount->setProperty("text", QString());
        w.type(discount, QStringLiteral("10"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(w.button(QStringLiteral("Validate And Pay 23.85 AED")));
        // Waited for as the button is: the figures' lines are a repeater over
        // a list made again at each change (once not there yet right after
        // the button, on a loaded two-core machine).
        QTRY_VERIFY(w.text(QStringLiteral("10%")));

        w.tap(w.button(QStringLiteral("Validate And Pay 23.85 AED")));
        QTRY_VERIFY(w.text(QStringLiteral("Order Placed")));
        QCOMPARE(cartRows(env), 0);
        QCOMPARE(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")).value(0).value(0), QStringLiteral("1"));
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kOrders), 0);

        w.tap(w.button(QStringLiteral("Continue")));
        QTRY_VERIFY(app.stack().topAs<POSPage>());
        env.setOnline(true);
        TestEnv::wait(OrderModel::fetchData());
        const auto posts = env.backend().requests(QStringLiteral("POST"), kOrders);
        QCOMPARE(posts.size(), 1);
        QVERIFY(JsonUtil::parse(posts[0].body)["discount"] == 10.0);
        QCOMPARE(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")).value(0).value(0), QStringLiteral("0"));
    }

    // Refused: "Something went wrong", "Try again" returns to the selling
    // screen with the cart kept.
    void refusedOrderTryAgain()
    {
        TestEnv env;
        openSession(env, 202);
        noCustomers(env);
        addExampleCart();
        MyApp app;
        openCheckout(app);
        Window w(app);

        QTRY_VERIFY(w.button(QStringLiteral("Validate And Pay 26.50 AED")));
        w.tap(w.button(QStringLiteral("Validate And Pay 26.50 AED")));
        QTRY_VERIFY(w.text(QStringLiteral("Something went wrong")));
        QVERIFY(w.text(QStringLiteral("Please try again")));
        w.tap(w.button(QStringLiteral("Try again")));
        QTRY_COMPARE(app.stack().depth(), 1);
        QVERIFY(app.stack().topAs<POSPage>());
        QCOMPARE(cartRows(env), 2);
    }

    // Delivery order: the customer section appears and finds the customer.
    void deliveryOrderShowsTheCustomer()
    {
        TestEnv env;
        openSession(env, 201);
        env.backend().on(QStringLiteral("GET"), kCustomers, 200,
                         R"([{"id":1,"name":"Mona","mobile_no":"0501","address":"Street 1","landmark":"Mall"}])");
        env.backend().on(QStringLiteral("GET"), kDrivers, 200, "[]");
        env.backend().on(QStringLiteral("GET"), kCompanies, 200, R"([{"id":4,"name":"Fast"}])");
        addExampleCart();
        MyApp app;
        openCheckout(app);
        Window w(app);

        QTRY_VERIFY(w.button(QStringLiteral("Validate And Pay 26.50 AED")));
        QVERIFY(!w.field(QStringLiteral("Contact No:")));
        w.tap(w.named(QStringLiteral("tile Delivery")));
        QTRY_VERIFY(w.field(QStringLiteral("Contact No:")));
        QVERIFY(w.button(QStringLiteral("Add Customer")));
        w.type(w.field(QStringLiteral("Contact No:")), QStringLiteral("0501"));
        QTRY_VERIFY(w.text(QStringLiteral("Name: Mona")));
        QVERIFY(w.text(QStringLiteral("Address: Street 1\n Landmark: Mall")));
        QVERIFY(w.button(QStringLiteral("Update Customer")));

        w.tap(w.named(QStringLiteral("tile Delivery company")));
        QTRY_VERIFY(w.text(QStringLiteral("Fast")));
        w.tap(w.button(QStringLiteral("Update Customer")));
        QTRY_VERIFY(w.text(QStringLiteral("Create Customer")));
        QCOMPARE(w.field(QStringLiteral("Customer Name"))->property("text").toString(), QStringLiteral("Mona"));
    }
};

QTEST_MAIN(TestOrderRoad)
#include "tst_orderroad.moc"

// The screens of the client as the view tests visit them: a backend that
// knows what every screen asks for, the stored data they start from, each
// screen state put on the stack by name, and what the cashier does there
// before the test looks.
#pragma once
#include "accessfixture.h"
#include "app/language.h"
#include "checkoutfixture.h"
#include "shellfixture.h"

#include "model/catalogue/groupsmodel.h"
#include "model/catalogue/productsmodel.h"
#include "model/orders/ordermodel.h"
#include "model/orders/refusedorders.h"
#include "view/apipage/apipage.h"
#include "view/checkout/portrait.h"
#include "view/checkout/proceedorder.h"
#include "view/customers/createcustomer.h"
#include "view/customers/createdriver.h"
#include "view/invoice/invoicepage.h"
#include "view/login/loginpage.h"
#include "view/orders/orderpage.h"
#include "view/outlet/outletpage.h"
#include "view/pinlock/pinlock.h"
#include "view/pos/cartpanel.h"
#include "view/pos/pospage.h"
#include "view/refused/refusedorderspage.h"
#include "view/till/cashmovepage.h"
#include "view/till/closedshiftspage.h"
#include "view/till/closeshiftpage.h"
#include "view/till/openshiftpage.h"
#include "view/till/xreportpage.h"
#include "model/till/shifts.h"
#include "model/till/tillreports.h"
#include "view/result/responsepage.h"

namespace Scenes {

// A backend that knows everything the screens below ask for.
inline void scriptBackend(TestEnv &env)
{
    Access::scriptHappyBackend(env.backend());
    Checkout::openSession(env);
    env.backend().on(QStringLiteral("GET"), Checkout::kCustomers, 200, "[]");
    env.backend().on(QStringLiteral("GET"), Checkout::kDrivers, 200, "[]");
    env.backend().onJson(QStringLiteral("GET"), Checkout::kCompanies, 200,
                         nlohmann::ordered_json::array({{{"id", 4}, {"name", "Fast"}}}));
    env.backend().on(QStringLiteral("GET"), QStringLiteral("/orders/app/api/completed"), 200, "[]");
}

inline Order exampleOrder()
{
    Order order;
    order.ticketNumber = 7;
    order.invoiceNumber = QStringLiteral("INV-7");
    order.invoiceDate = QStringLiteral("2024-05-10");
    order.discount = QStringLiteral("0.0");
    order.payType = QStringLiteral("1");
    order.grossTotal = QStringLiteral("25.5");
    order.vatAmount = QStringLiteral("1.0");
    order.netTotal = QStringLiteral("26.5");
    order.lines = {
        OrderProduct{1, QStringLiteral("Falafel"), 2, QStringLiteral("20.0"), QStringLiteral("1.0"),
                     QStringLiteral("21.0")},
        OrderProduct{2, QStringLiteral("Tea"), 1, QStringLiteral("5.5"), QStringLiteral("0.0"), QStringLiteral("5.5")}};
    return order;
}

// Puts the screen called 'scene' on the stack, as the client reaches it.
inline void showScene(const QString &scene, MyApp &app)
{
    ScreenStack &stack = app.stack();
    if (scene == u"outlet list, first") {
        stack.clearAndShow(new OutletPage(app));
    } else if (scene == u"company code") {
        stack.clearAndShow(new ApiPage(app));
    } else if (scene == u"outlet list") {
        stack.clearAndShow(new ApiPage(app));
        stack.push(new OutletPage(app));
    } else if (scene.startsWith(u"login")) {
        stack.clearAndShow(new LoginPage(app));
    } else if (scene == u"PIN lock") {
        stack.clearAndShow(new PinLock(app));
    } else if (scene.startsWith(u"selling")) {
        stack.clearAndShow(new POSPage(app));
    } else if (scene.startsWith(u"payment")) {
        stack.clearAndShow(new POSPage(app));
        stack.push(new ProceedOrder(app));
    } else if (scene == u"orders list") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new OrderPage(app));
    } else if (scene == u"invoice") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new OrderPage(app));
        stack.push(new InvoicePage(app, exampleOrder()));
    } else if (scene.startsWith(u"order ")) {
        stack.clearAndShow(new POSPage(app));
        stack.push(new ResponsePage(app, scene == u"order placed"));
    } else if (scene == u"refused orders") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new RefusedOrdersPage(app));
    } else if (scene == u"open shift") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new OpenShiftPage(app));
    } else if (scene == u"cash in") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new CashMovePage(app, CashKind::In));
    } else if (scene == u"x report") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new XReportPage(app));
    } else if (scene == u"close shift") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new CloseShiftPage(app));
    } else if (scene == u"closed shifts") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new ClosedShiftsPage(app));
    } else if (scene == u"create customer") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new ProceedOrder(app));
        stack.push(new CreateCustomer(app, QStringLiteral("0501"), {}, {}, {}));
    } else if (scene == u"create driver") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new ProceedOrder(app));
        stack.push(new CreateDriver(app, QStringLiteral("0900"), {}));
    } else {
        qFatal("unknown scene %s", qPrintable(scene));
    }
}

// What the cashier does on the shown screen before looking.
inline void act(const QString &scene, MyApp &app, Shell::Window &w)
{
    if (scene == u"login, password shown") {
        QQuickItem *show = nullptr;
        // By the names in the language in use.
        QTRY_VERIFY_WITH_TIMEOUT((show = w.button(QCoreApplication::translate("TabletView", "Show Password"))), 30000);
        w.tap(show);
        QTRY_VERIFY_WITH_TIMEOUT(w.button(QCoreApplication::translate("TabletView", "Hide Password")), 30000);
    } else if (scene == u"selling, menu") {
        app.stack().topAs<POSPage>()->setMenuOpen(true);
    } else if (scene == u"selling, side panel") {
        app.stack().topAs<POSPage>()->setSidePanelOpen(true);
    } else if (scene == u"selling, cart panel") {
        app.stack().topAs<POSPage>()->cartPanel()->setOpen(true);
    } else if (scene == u"selling, remove all") {
        app.stack().topAs<POSPage>()->askRemoveAllOrders();
    } else if (scene == u"payment, discount kinds") {
        QQuickItem *selector = nullptr;
        // The form's view may still be loading.
        QTRY_VERIFY_WITH_TIMEOUT(
            (selector = Shell::find(w.root(), [](QQuickItem *item) { return item->inherits("QQuickComboBox"); })),
            30000);
        QMetaObject::invokeMethod(selector->property("popup").value<QObject *>(), "open");
    } else if (scene.endsWith(u"shortcut hint")) {
        // Keyboard focus on the control shows its tooltip with the shortcut.
        // The screen's view may still be loading.
        const QString name = QString::fromLatin1(scene.startsWith(u"selling") ? "cartButton" : "payButton");
        QQuickItem *control = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((control = w.named(name)), 30000);
        QTest::keyClick(w.window, Qt::Key_Shift);
        control->forceActiveFocus(Qt::TabFocusReason);
    } else if (scene == u"payment, delivery") {
        // Every entry the form has: cash and card, the customer and driver section.
        Portrait *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = app.stack().topAs<ProceedOrder>()->form()), 30000);
        form->choosePaymentType(3);
        form->chooseOrderType(2);
    } else if (scene == u"payment, app menu") {
        app.stack().topAs<ProceedOrder>()->menu()->setOpen(true);
    }
}

// The backend's answer to the refused order.
inline const QString kRefusal = QStringLiteral(R"({"detail":"invoice_number: already used"})");

// The till's scenes start from a shift with a float and a sale (closed, for
// the list of closes).
inline void prepareShift(const QString &scene)
{
    if (scene != u"x report" && scene != u"close shift" && scene != u"closed shifts")
        return;
    (void)TestEnv::wait(Shifts::open(20000));
    if (!TestEnv::wait(OrderModel::placeOrder(
            PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("30"), 0, 0.0,
                           QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 25.5, 26.5, 1.0})))
        qFatal("the order was not placed");
    Checkout::addExampleCart();
    if (scene == u"closed shifts") {
        DrawerCount count;
        count.cash = 22650;
        (void)TestEnv::wait(TillReports::close(TestEnv::wait(Shifts::current())->id, count, {}));
    }
}

// The stored data every scene starts from: a cashier, a cart and a catalogue.
inline void prepare(TestEnv &env, const QString &scene)
{
    scriptBackend(env);
    env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
    if (scene.startsWith(u"login"))
        env.store(QStringLiteral("token"), {}); // else the login screen hands over to the PIN lock
    Checkout::addExampleCart();
    if (scene == u"refused orders") {
        // The cart queued offline, then refused by the backend.
        env.setOnline(false);
        if (!TestEnv::wait(OrderModel::placeOrder(
                PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("30"), 0, 0.0,
                               QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 25.5, 26.5, 1.0})))
            qFatal("the order was not queued");
        env.setOnline(true);
        TestEnv::wait(RefusedOrders::record(env.queuedKeys().constLast(), 422, kRefusal.toUtf8()));
    }
    prepareShift(scene);
    TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
    TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));
}

// The texts of the window while another language is in use; back to
// English at the end of the test, whatever its result.
struct LanguageInUse
{
    explicit LanguageInUse(const QString &language) { Language::use(language); }
    ~LanguageInUse() { Language::use(QStringLiteral("en")); }
    LanguageInUse(const LanguageInUse &) = delete;
    LanguageInUse &operator=(const LanguageInUse &) = delete;
};

// An item of the window by its objectName, its text or its accessible name.
inline QQuickItem *item(const Shell::Window &w, const QString &name)
{
    if (QQuickItem *found = w.named(name))
        return found;
    if (QQuickItem *found = w.text(name))
        return found;
    return Shell::find(w.root(), [&](QQuickItem *item) { return Shell::accessibleName(item) == name; });
}

} // namespace Scenes

// The client worked with the keyboard alone, on its own window offscreen:
// the whole road of a sale from the company code to the completed orders,
// and what Enter, Escape and the shortcuts do on each screen (including
// that a screen lying underneath never reacts to them).
#include "accessfixture.h"
#include "checkoutfixture.h"
#include "shellfixture.h"

#include "model/catalogue/groupsmodel.h"
#include "model/catalogue/productsmodel.h"
#include "view/apipage/apipage.h"
#include "view/checkout/proceedorder.h"
#include "view/customers/createcustomer.h"
#include "view/login/loginpage.h"
#include "view/orders/orderpage.h"
#include "view/outlet/outletpage.h"
#include "view/pinlock/pinlock.h"
#include "view/pos/cartpanel.h"
#include "view/pos/pospage.h"
#include "view/result/responsepage.h"

#include <QKeySequence>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

// A backend that knows everything the screens below ask for.
void scriptBackend(TestEnv &env)
{
    Access::scriptHappyBackend(env.backend());
    env.backend().onJson(QStringLiteral("POST"), Checkout::kOrders, 201, {{"ok", true}});
    env.backend().on(QStringLiteral("GET"), Checkout::kCustomers, 200, "[]");
    env.backend().on(QStringLiteral("GET"), Checkout::kDrivers, 200, "[]");
    env.backend().on(QStringLiteral("GET"), Checkout::kCompanies, 200, "[]");
    env.backend().on(QStringLiteral("GET"), QStringLiteral("/orders/app/api/completed"), 200, "[]");
}

// The accessible name of the item that has the keyboard focus, or of the
// nearest item around it that has one (the grid around its current tile).
QString focused(const Shell::Window &w)
{
    QQuickItem *item = w.window->activeFocusItem();
    if (!item)
        return QStringLiteral("(none)");
    // A hidden text field reads no accessible name here: its label or hint.
    QString name = Shell::accessibleName(item);
    if (name.isEmpty() && item->parentItem())
        name = item->parentItem()->property("label").toString();
    if (name.isEmpty())
        name = item->property("placeholderText").toString();
    for (QQuickItem *around = item->parentItem(); name.isEmpty() && around; around = around->parentItem())
        name = Shell::accessibleName(around);
    return name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) + u' ' + item->objectName() : name;
}

void type(const Shell::Window &w, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(w.window, c.toLatin1());
}

void press(const Shell::Window &w, const QString &keys)
{
    QTest::keySequence(w.window, QKeySequence(keys));
}

// The window shows 'app' and takes the keyboard (shortcuts need that).
bool ready(Shell::Window &w)
{
    if (!w.window || !w.settle())
        return false;
    w.window->requestActivate();
    return QTest::qWaitForWindowActive(w.window);
}

// Puts the screen called 'scene' on the stack, as the client reaches it.
void showScene(const QString &scene, MyApp &app)
{
    ScreenStack &stack = app.stack();
    if (scene == u"company code") {
        stack.clearAndShow(new ApiPage(app));
    } else if (scene == u"outlet list") {
        stack.clearAndShow(new ApiPage(app));
        stack.push(new OutletPage(app));
    } else if (scene == u"login") {
        stack.clearAndShow(new LoginPage(app));
    } else if (scene == u"PIN lock") {
        stack.clearAndShow(new PinLock(app));
    } else if (scene.startsWith(u"selling")) {
        stack.clearAndShow(new POSPage(app));
    } else if (scene == u"payment") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new ProceedOrder(app));
    } else if (scene == u"orders list") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new OrderPage(app));
    } else if (scene == u"order placed") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new ResponsePage(app, true));
    } else if (scene == u"create customer") {
        stack.clearAndShow(new POSPage(app));
        stack.push(new ProceedOrder(app));
        stack.push(new CreateCustomer(app, {}, {}, {}, {}));
    } else {
        qFatal("unknown scene %s", qPrintable(scene));
    }
}

// Where the keyboard starts on the screen of 'scene' ("" when nowhere in
// particular).
QString startFocus(const QString &scene)
{
    static const QList<std::pair<QString, QString>> starts = {
        {"company code", "Company Code"}, {"outlet list", "Main Street"},   {"login", "Username"},
        {"PIN lock", "Password"},         {"selling", "Products"},          {"payment", "Discount:"},
        {"order placed", "Continue"},     {"create customer", "Mobile No."}};
    for (const auto &[prefix, start] : starts)
        if (scene.startsWith(prefix))
            return start;
    return {};
}

// What is open on the shown screen before the keys.
void openOnScreen(const QString &scene, MyApp &app)
{
    if (scene == u"selling, menu")
        app.stack().topAs<POSPage>()->setMenuOpen(true);
    else if (scene == u"selling, side panel")
        app.stack().topAs<POSPage>()->setSidePanelOpen(true);
    else if (scene == u"selling, remove all")
        app.stack().topAs<POSPage>()->askRemoveAllOrders();
}

// Waits until the screen on top has what the keys act on.
void waitLoaded(MyApp &app)
{
    if (auto *outlets = app.stack().topAs<OutletPage>())
        QTRY_COMPARE(outlets->state(), OutletPage::State::Loaded);
    for (Screen *screen : app.stack().screens())
        if (auto *pos = qobject_cast<POSPage *>(screen))
            QTRY_COMPARE(pos->productsStatus(), POSPage::ListStatus::Ready);
}

POSPage *sellingScreen(MyApp &app)
{
    for (Screen *screen : app.stack().screens())
        if (auto *pos = qobject_cast<POSPage *>(screen))
            return pos;
    return nullptr;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // A fresh till to a placed order and the completed orders, keys only.
    void mainRoadByKeys()
    {
        TestEnv env;
        scriptBackend(env);
        MyApp app;
        app.restart();
        Shell::Window w(app);
        QVERIFY(ready(w));

        // Company code: the focus starts in the field; Enter verifies.
        QTRY_COMPARE(QString::fromLatin1(app.stack().top()->metaObject()->className()), QStringLiteral("ApiPage"));
        QVERIFY(w.settle());
        QTRY_COMPARE(focused(w), QStringLiteral("Company Code"));
        type(w, QStringLiteral("DEMO"));
        press(w, QStringLiteral("Return"));
        QTRY_VERIFY(app.stack().topAs<OutletPage>());
        QCOMPARE(env.read("key"), QStringLiteral("DEMO"));

        // Outlets: the first card has the focus, the arrows move it, Enter
        // chooses.
        QTRY_COMPARE(app.stack().topAs<OutletPage>()->state(), OutletPage::State::Loaded);
        QVERIFY(w.settle());
        QTRY_COMPARE(focused(w), QStringLiteral("Main Street"));
        press(w, QStringLiteral("Right"));
        QCOMPARE(focused(w), QStringLiteral("Harbour"));
        press(w, QStringLiteral("Left"));
        QCOMPARE(focused(w), QStringLiteral("Main Street"));
        press(w, QStringLiteral("Return"));
        QTRY_VERIFY(app.stack().topAs<LoginPage>());
        QCOMPARE(env.read("outlet"), QStringLiteral("1"));

        // Login: Enter in "Username" moves on, Enter in "Password" logs in.
        QVERIFY(w.settle());
        QTRY_COMPARE(focused(w), QStringLiteral("Username"));
        type(w, QStringLiteral("cashier1"));
        press(w, QStringLiteral("Return"));
        QCOMPARE(focused(w), QStringLiteral("Password"));
        type(w, QStringLiteral("demo1234"));
        press(w, QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(app.stack().topAs<POSPage>(), 20000);
        POSPage *pos = app.stack().topAs<POSPage>();
        QTRY_COMPARE(pos->productsStatus(), POSPage::ListStatus::Ready);
        QVERIFY(w.settle());
        QTRY_COMPARE(focused(w), QStringLiteral("Products"));

        // A scan adds its product; the search, Enter and Space add another.
        type(w, QStringLiteral("P2"));
        press(w, QStringLiteral("Return"));
        QTRY_COMPARE(pos->cartLineCount(), 1);
        press(w, QStringLiteral("Ctrl+F"));
        QCOMPARE(focused(w), QStringLiteral("Search products"));
        type(w, QStringLiteral("product 3"));
        press(w, QStringLiteral("Return"));
        QCOMPARE(focused(w), QStringLiteral("Products"));
        press(w, QStringLiteral("Space"));
        QTRY_COMPARE(pos->cartLineCount(), 2);
        // Escape ends the search also once Enter has moved the keys to the grid.
        press(w, QStringLiteral("Escape"));
        QCOMPARE(pos->searchText(), QString());
        QCOMPARE(focused(w), QStringLiteral("Products"));
        press(w, QStringLiteral("Ctrl+F"));
        press(w, QStringLiteral("Escape"));
        QCOMPARE(pos->searchText(), QString());
        QCOMPARE(focused(w), QStringLiteral("Products"));

        // The cart panel opens and closes; then the order is placed.
        press(w, QStringLiteral("Ctrl+B"));
        QTRY_VERIFY(pos->cartPanel()->isOpen());
        press(w, QStringLiteral("Escape"));
        QTRY_VERIFY(!pos->cartPanel()->isOpen());
        QTRY_COMPARE(focused(w), QStringLiteral("Products"));
        press(w, QStringLiteral("Ctrl+B"));
        QTRY_VERIFY(pos->cartPanel()->isOpen());
        press(w, QStringLiteral("Ctrl+Return"));
        QTRY_VERIFY(app.stack().topAs<ProceedOrder>());

        // Payment: the focus starts in "Discount:"; Ctrl+Return pays.
        QVERIFY(w.settle());
        QTRY_COMPARE(focused(w), QStringLiteral("Discount:"));
        QTRY_VERIFY(w.button(QStringLiteral("Validate And Pay 26.25 AED")));
        press(w, QStringLiteral("Ctrl+Return"));
        QTRY_VERIFY_WITH_TIMEOUT(app.stack().topAs<ResponsePage>(), 20000);
        QVERIFY(app.stack().topAs<ResponsePage>()->success());
        QCOMPARE(env.backend().count(QStringLiteral("POST"), Checkout::kOrders), 1);

        // The result: Enter continues to a fresh selling screen, whose
        // Ctrl+H opens the completed orders; Escape comes back.
        QVERIFY(w.settle());
        QTRY_COMPARE(focused(w), QStringLiteral("Continue"));
        press(w, QStringLiteral("Return"));
        QTRY_VERIFY(app.stack().topAs<POSPage>());
        QVERIFY(w.settle());
        press(w, QStringLiteral("Ctrl+H"));
        QTRY_VERIFY(app.stack().topAs<OrderPage>());
        QVERIFY(w.settle());
        press(w, QStringLiteral("Escape"));
        QTRY_VERIFY(app.stack().topAs<POSPage>());
        QCOMPARE(app.stack().depth(), 1);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }

    // Enter, Escape and the shortcuts on each screen: the screen then on
    // top, where the focus is, whether the cart panel is open and how many
    // lines the cart has (-1: not looked at).
    void keysPerScreen_data()
    {
        // clang-format off
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("cartOpen");
        QTest::addColumn<int>("lines");
        const auto row = [](const char *name, const char *scene, const char *keys, const char *top,
                            const char *focus, bool cartOpen = false, int lines = -1) {
            QTest::newRow(name) << QString::fromUtf8(scene) << QString::fromUtf8(keys) << QString::fromUtf8(top)
                                << QString::fromUtf8(focus) << cartOpen << lines;
        };
        row("company code: Enter verifies", "company code", "Return", "OutletPage", "");
        row("outlet list: Escape goes back", "outlet list", "Escape", "ApiPage", "Company Code");
        row("outlet list: Enter chooses", "outlet list", "Return", "LoginPage", "Username");
        row("outlet list: Right moves on", "outlet list", "Right", "OutletPage", "Harbour");
        row("outlet list: Right, Left come back", "outlet list", "Right,Left", "OutletPage", "Main Street");
        row("login: Enter moves on", "login", "Return", "LoginPage", "Password");
        row("login: Tab moves on", "login", "Tab", "LoginPage", "Password");
        row("PIN lock: Enter tries to unlock", "PIN lock", "Return", "PinLock", "Password");
        // A bare Enter ends scans: alone it adds nothing.
        row("selling: Enter adds nothing", "selling", "Return", "POSPage", "Products", false, 2);
        // Space adds the current tile once the arrows chose it; typed
        // characters (a person typing a code, a slow scan) end the choice.
        row("selling: Space alone adds nothing", "selling", "Space", "POSPage", "Products", false, 2);
        row("selling: Right, Space adds", "selling", "Right,Space", "POSPage", "Products", false, 3);
        row("selling: Right, 7, Space adds nothing", "selling", "Right,7,Space", "POSPage", "Products", false, 2);
        row("selling: Escape stays", "selling", "Escape", "POSPage", "Products");
        row("selling: Ctrl+F searches", "selling", "Ctrl+F", "POSPage", "Search products");
        row("selling: Ctrl+B opens the cart", "selling", "Ctrl+B", "POSPage", "", true);
        row("selling: Ctrl+B twice closes it", "selling", "Ctrl+B,Ctrl+B", "POSPage", "Products", false);
        row("selling: Escape closes the cart", "selling", "Ctrl+B,Escape", "POSPage", "Products", false);
        row("selling: Ctrl+Return places the order", "selling", "Ctrl+Return", "ProceedOrder", "Discount:");
        row("selling: Ctrl+H completed orders", "selling", "Ctrl+H", "OrderPage", "");
        row("selling: cart open, Ctrl+H waits", "selling", "Ctrl+B,Ctrl+H", "POSPage", "", true);
        row("selling: Escape closes the menu", "selling, menu", "Escape", "POSPage", "Products");
        row("selling: menu open, no cart panel", "selling, menu", "Ctrl+B", "POSPage", "", false);
        row("selling: Escape closes the side panel", "selling, side panel", "Escape", "POSPage", "Products");
        row("selling: side panel, Ctrl+H", "selling, side panel", "Ctrl+H", "OrderPage", "");
        row("selling: side panel, no cart panel", "selling, side panel", "Ctrl+B", "POSPage", "", false);
        row("selling: Escape cancels Remove All", "selling, remove all", "Escape", "POSPage", "Products");
        row("payment: Escape is Back", "payment", "Escape", "POSPage", "Products", false, 2);
        row("payment: Ctrl+Return pays", "payment", "Ctrl+Return", "ResponsePage", "Continue");
        // The selling screen underneath does not react.
        row("payment: no cart panel", "payment", "Ctrl+B", "ProceedOrder", "Discount:", false);
        row("payment: no search", "payment", "Ctrl+F", "ProceedOrder", "Discount:");
        row("payment: no completed orders", "payment", "Ctrl+H", "ProceedOrder", "Discount:");
        row("payment: Tab to the discount kind", "payment", "Tab", "ProceedOrder", "Distype Type");
        row("orders list: Escape goes back", "orders list", "Escape", "POSPage", "Products");
        row("customer form: Enter moves on", "create customer", "Return", "CreateCustomer", "Customer Name");
        row("customer form: Escape goes back", "create customer", "Escape", "ProceedOrder", "Discount:");
        row("order placed: Enter continues", "order placed", "Return", "POSPage", "Products");
        // clang-format on
    }
    void keysPerScreen()
    {
        QFETCH(QString, scene);
        QFETCH(QString, keys);
        QFETCH(QString, top);
        QFETCH(QString, focus);
        QFETCH(bool, cartOpen);
        QFETCH(int, lines);
        TestEnv env;
        scriptBackend(env);
        env.storeCompany();
        env.store(QStringLiteral("token"), QStringLiteral("tok-123"));
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        if (scene != u"PIN lock")
            env.store(QStringLiteral("token"), {}); // else the login screen hands over to the PIN lock
        Checkout::addExampleCart();
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));
        MyApp app;
        showScene(scene, app);
        Shell::Window w(app);
        QVERIFY(ready(w));
        waitLoaded(app);
        QVERIFY(w.settle());
        if (const QString start = startFocus(scene); !start.isEmpty())
            QTRY_COMPARE(focused(w), start);
        openOnScreen(scene, app);
        QVERIFY(Popups::waitSettled(w.window)); // a panel or menu has finished opening

        for (const QString &key : keys.split(u',')) {
            press(w, key);
            QVERIFY(w.settle());
        }
        QTRY_COMPARE(QString::fromLatin1(app.stack().top()->metaObject()->className()), top);
        waitLoaded(app);
        QVERIFY(w.settle());
        if (!focus.isEmpty())
            QTRY_COMPARE(focused(w), focus);
        if (POSPage *pos = sellingScreen(app)) {
            QTRY_COMPARE(pos->cartPanel()->isOpen(), cartOpen);
            if (app.stack().top() == pos && focus == u"Products") { // nothing else is left open
                QVERIFY(!pos->isMenuOpen());
                QVERIFY(!pos->isSidePanelOpen());
                QVERIFY(!pos->isConfirmingRemoveAll());
            }
            if (lines >= 0) {
                QTest::qWait(100); // an added line would show by now
                QCOMPARE(pos->cartLineCount(), lines);
            }
        }
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

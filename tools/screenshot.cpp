// Maintainer tool: renders the client offscreen against a running demo
// backend, walks from the company code to the selling screen with a few
// products in the cart, and saves pictures of the screens for the README.
//   readme-screenshot <backend host:port> <output directory> [<tour directory>]
// With a tour directory it goes on through the other screens and saves a
// picture of each there, for a look at every screen on this renderer.
// Then the till full screen on a tablet standing in portrait and the customer
// display during a payment, on the screens "Tablet" and "Customer" of the
// offscreen platform (scripts/screenshot describes them). Last, the selling
// and payment screens are saved again in Arabic.
#include "app/customerdisplaywindow.h"
#include "app/language.h"
#include "app/myapp.h"
#include "app/mytoast.h"
#include "app/toastqueue.h"
#include "app/qmlsetup.h"
#include "app/windowplacement.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "view/apipage/apipage.h"
#include "view/checkout/portrait.h"
#include "view/checkout/proceedorder.h"
#include "view/invoice/invoicepage.h"
#include "view/login/loginpage.h"
#include "view/login/tablet.h"
#include "view/orders/orderpage.h"
#include "view/outlet/outletpage.h"
#include "view/pos/cartpanel.h"
#include "view/pos/pospage.h"

#include <QApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

template<typename T>
T *waitForTop(MyApp &app)
{
    for (int i = 0; i < 600 && !app.stack().topAs<T>(); ++i)
        QTest::qWait(50);
    if (!app.stack().topAs<T>())
        qFatal("screen %s did not appear", T::staticMetaObject.className());
    QTest::qWait(400);
    if (!app.stack().topAs<T>())
        qFatal("screen %s was replaced by %s", T::staticMetaObject.className(),
               app.stack().top() ? app.stack().top()->metaObject()->className() : "nothing");
    return app.stack().topAs<T>();
}

void save(QQuickWindow *window, const QString &path)
{
    QTest::qWait(800);
    if (!window->grabWindow().save(path))
        qFatal("cannot write %s", qPrintable(path));
    qInfo("wrote %s", qPrintable(path));
}

// The selling screen's panels and menu, the payment screen, the completed
// orders and an invoice.
void tour(MyApp &root, QQuickWindow *window, const QDir &dir)
{
    auto *pos = root.stack().topAs<POSPage>();
    pos->cartPanel()->setOpen(false);
    pos->setSidePanelOpen(true);
    save(window, dir.filePath(QStringLiteral("side-panel.png")));
    pos->setSidePanelOpen(false);
    pos->setMenuOpen(true);
    save(window, dir.filePath(QStringLiteral("menu.png")));
    pos->setMenuOpen(false);
    pos->askRemoveAllOrders();
    save(window, dir.filePath(QStringLiteral("confirmation.png")));
    pos->cancelRemoveAllOrders();

    pos->cartPanel()->placeOrder();
    auto *payment = waitForTop<ProceedOrder>(root);
    save(window, dir.filePath(QStringLiteral("payment.png")));
    payment->goBack();

    pos = waitForTop<POSPage>(root);
    pos->openCompleted();
    auto *orders = waitForTop<OrderPage>(root);
    QTest::qWait(1500);
    save(window, dir.filePath(QStringLiteral("orders.png")));
    orders->openInvoice(0);
    waitForTop<InvoicePage>(root);
    save(window, dir.filePath(QStringLiteral("invoice.png")));
}

// The selling screen full screen on the tablet, and the customer display on
// its own screen while the cashier takes cash for the cart.
void screens(MyApp &root, QQuickWindow *counter, const QDir &out)
{
    if (!WindowPlacement::screenNamed(QStringLiteral("Tablet"))
        || !WindowPlacement::screenNamed(QStringLiteral("Customer")))
        qFatal("the screens Tablet and Customer are missing (see scripts/screenshot)");
    counter->hide();
    MyToast::instance()->queue()->clear();
    root.stack().clearAndShow(new POSPage(root));
    auto *pos = waitForTop<POSPage>(root);
    QQmlApplicationEngine engine;
    QmlSetup::configure(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
    auto *tablet = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    WindowPlacement::show(tablet, {QStringLiteral("Tablet"), /*fullScreen=*/true});
    QTest::qWait(2500); // tiles and their images
    pos->cartPanel()->setOpen(true);
    save(tablet, out.filePath(QStringLiteral("screenshot-portrait.png")));

    CustomerDisplayWindow display(engine, root, tablet, QStringLiteral("Customer"), QString());
    pos->cartPanel()->placeOrder();
    auto *payment = waitForTop<ProceedOrder>(root);
    QTest::qWait(1000);
    payment->form()->setCashText(QStringLiteral("200"));
    payment->form()->confirmCash(QStringLiteral("200"));
    QTest::qWait(1000); // the display follows, the logo loads
    save(display.window(), out.filePath(QStringLiteral("screenshot-customer-display.png")));
    payment->goBack();
    waitForTop<POSPage>(root);
    QmlSetup::tearDown(engine);
    counter->show();
}

// The selling screen with its cart panel and the payment screen in Arabic,
// in a window of their own laid out right to left.
void arabic(MyApp &root, QQuickWindow *english, const QDir &out)
{
    english->hide();
    // The language is chosen at start: the screens are made again in
    // Arabic, as a client started in Arabic makes them, and the English
    // toasts still showing go.
    Language::use(QStringLiteral("ar"));
    MyToast::instance()->queue()->clear();
    root.stack().clearAndShow(new POSPage(root));
    auto *pos = waitForTop<POSPage>(root);
    QQmlApplicationEngine engine;
    QmlSetup::configure(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1280, 800);
    QTest::qWait(2500); // tiles and their images
    pos->cartPanel()->setOpen(true);
    save(window, out.filePath(QStringLiteral("screenshot-ar.png")));
    pos->cartPanel()->placeOrder();
    auto *payment = waitForTop<ProceedOrder>(root);
    save(window, out.filePath(QStringLiteral("screenshot-ar-payment.png")));
    payment->goBack();
    waitForTop<POSPage>(root);
    QmlSetup::tearDown(engine);
    Language::use(QStringLiteral("en"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    if (argc < 3)
        qFatal("usage: readme-screenshot <backend host:port> <output directory>");
    const QString backend = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir data;
    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.imageUrl = QStringLiteral("http://") + backend;
    installation.directoryService = QStringLiteral("http://") + backend;
    installation.probeHost = QStringLiteral("localhost");
    // A service of its own per run: a token left by an earlier run would send
    // the login screen on to the PIN lock.
    installation.keychainService =
        QStringLiteral("Tarvik POS screenshot ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    installation.dataDir = data.path();
    Installation::setCurrent(installation);

    QQuickStyle::setStyle(QStringLiteral("Material"));
    MyApp root;
    QQmlApplicationEngine engine;
    QmlSetup::configure(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1280, 800);
    root.restart();

    auto *apiPage = waitForTop<ApiPage>(root);
    apiPage->setCompanyCode(QStringLiteral("DEMO"));
    save(window, out.filePath(QStringLiteral("screenshot-company.png")));
    apiPage->validateKey();

    auto *outletPage = waitForTop<OutletPage>(root);
    QTest::qWait(1000);
    save(window, out.filePath(QStringLiteral("screenshot-outlets.png")));
    outletPage->choose(0);

    auto *login = waitForTop<LoginPage>(root);
    login->form()->setUsername(QStringLiteral("cashier1"));
    login->form()->setPassword(QStringLiteral("demo1234"));
    login->form()->login();

    auto *pos = waitForTop<POSPage>(root);
    QTest::qWait(2500); // tiles and their images
    for (int row : {0, 1, 1, 4, 7})
        pos->addProduct(row);
    QTest::qWait(800);
    pos->cartPanel()->setOpen(true);
    save(window, out.filePath(QStringLiteral("screenshot.png")));
    // The title bar: a search typed, the connection state beside it.
    pos->cartPanel()->setOpen(false);
    pos->setSearchText(QStringLiteral("pizza"));
    QTest::qWait(1200);
    save(window, out.filePath(QStringLiteral("screenshot-search.png")));
    pos->clearSearch();
    if (argc > 3)
        tour(root, window, QDir(QString::fromLocal8Bit(argv[3])));
    screens(root, window, out);
    arabic(root, window, out);

    // Leave nothing behind in the credential store.
    for (const char *key : {"token", "password"})
        QCoro::waitFor(OfflineData::deleteOfflineData(QString::fromLatin1(key)));
    return 0;
}

// The customer display on a second screen, with two screens of the offscreen
// platform (the counter's and the customer's), read from what each window
// draws: the outlet while nobody is served, the lines and figures of the
// sale as the cashier adds them, the amount due, the cash given and the
// change during payment, the thank-you after the order, then the outlet
// again; in the display's own language and direction. It never takes the
// focus or input from the till, and the till sells on while its screen is
// unplugged; plugged in again, it shows the sale as it stands.
#include "offscreenscreens.h"
#include "scenes.h"
#include "screenlayout.h"

#include "app/customerdisplaywindow.h"
#include "app/windowplacement.h"
#include "networking/installation.h"
#include "view/customerdisplay/customerdisplay.h"

#include <QApplication>
#include <QQuickStyle>
#include <QScreen>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

using namespace Scenes;

namespace {

const OffscreenScreens::Screen kCounter{QStringLiteral("Counter"), QRect(0, 0, 1366, 768)};
const OffscreenScreens::Screen kCustomer{QStringLiteral("Customer"), QRect(1366, 0, 800, 480)};

// Every text a window draws, as drawn.
QStringList drawnTexts(QQuickWindow *window)
{
    QList<QQuickItem *> items;
    Shell::findAll(window->contentItem(), ScreenLayout::isTextItem, items);
    QStringList texts;
    for (QQuickItem *item : items)
        if (ScreenLayout::effectiveOpacity(item) > 0)
            texts << Shell::rendered(item);
    return texts;
}

// The till on the counter's screen, showing a scene, with the customer
// display on the customer's screen.
struct Till
{
    TestEnv env;
    MyApp app;
    std::unique_ptr<Shell::Window> w;
    std::unique_ptr<CustomerDisplayWindow> display;

    Till(const QString &scene, const QString &displayLanguage)
    {
        prepare(env, scene);
        env.store(QStringLiteral("outletname"), QStringLiteral("Marina Walk"));
        showScene(scene, app);
        w = std::make_unique<Shell::Window>(app, kCounter.geometry.size());
        WindowPlacement::show(w->window, {kCounter.name});
        display = std::make_unique<CustomerDisplayWindow>(w->engine, app, w->window, kCustomer.name, displayLanguage);
        display->display()->setThankYouTime(std::chrono::milliseconds(1500));
    }
    ~Till() { display.reset(); }

    [[nodiscard]] QQuickWindow *customerWindow() const { return display->window(); }

    // A picture of both screens into TARVIK_VIEW_GRABS, when it names a folder.
    void grab(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("TARVIK_VIEW_GRABS");
        if (dir.isEmpty() || !customerWindow())
            return;
        QDir().mkpath(dir);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        customerWindow()->grabWindow().save(QDir(dir).filePath(QStringLiteral("display %1, %2.png").arg(name, tag)));
        w->window->grabWindow().save(QDir(dir).filePath(QStringLiteral("till %1, %2.png").arg(name, tag)));
    }

    // Waits until the display draws every text, whole and in place.
    [[nodiscard]] QString shows(const QStringList &texts) const
    {
        QString missing;
        const bool all = QTest::qWaitFor(
            [&] {
                if (!customerWindow())
                    return (missing = QStringLiteral("no display window")), false;
                customerWindow()->grabWindow(); // drawn, so laid out
                const QStringList drawn = drawnTexts(customerWindow());
                for (const QString &text : texts)
                    if (!drawn.contains(text))
                        return (missing = QStringLiteral("\"%1\" not among %2").arg(text, drawn.join(u'|'))), false;
                const QStringList faults = ScreenLayout::faults(customerWindow());
                missing = faults.join(u'\n');
                return faults.isEmpty();
            },
            20000);
        return all ? QString() : missing;
    }
};

} // namespace

class TestCustomerDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY(WindowPlacement::screenNamed(kCounter.name));
        QVERIFY(WindowPlacement::screenNamed(kCustomer.name));
    }

    // The whole road of a sale, as the customer sees it, in the display's
    // language (the till speaks English): the lines and figures from the
    // cart, the payment from the cashier's form, the thank-you after the
    // order is placed, then the outlet.
    void followsTheSale_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("saleLabels");
        QTest::addColumn<QStringList>("paymentLabels");
        QTest::addColumn<QString>("thanks");
        QTest::newRow("English") << QStringLiteral("en") << QStringList{"Subtotal", "VAT", "Discount", "Total"}
                                 << QStringList{"Amount due", "Cash given", "Change"} << QStringLiteral("Thank you!");
        QTest::newRow("Arabic") << QStringLiteral("ar")
                                << QStringList{"المجموع الفرعي", "ضريبة القيمة المضافة", "الخصم", "الإجمالي"}
                                << QStringList{"المبلغ المستحق", "النقد المدفوع", "الباقي"}
                                << QStringLiteral("شكرًا لك!");
    }
    void followsTheSale()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, saleLabels);
        QFETCH(QStringList, paymentLabels);
        QFETCH(QString, thanks);
        const bool rtl = language == u"ar";
        Till till(QStringLiteral("selling"), language);
        QVERIFY(till.w->settle());
        QVERIFY(till.customerWindow());
        QCOMPARE(till.customerWindow()->screen()->name(), kCustomer.name);
        QTRY_COMPARE(till.customerWindow()->geometry(), kCustomer.geometry);
        QVERIFY(till.customerWindow()->flags() & Qt::FramelessWindowHint);
        QTRY_COMPARE(till.customerWindow()->visibility(), QWindow::FullScreen);
        QCOMPARE(till.display->display()->rightToLeft(), rtl);

        // The cart as the selling screen loads it: its lines and figures.
        QString fault;
        QVERIFY2((fault = till.shows(saleLabels
                                     + QStringList{"2 ×", "Falafel", "20.00 AED", "1 ×", "Tea", "5.50 AED", "25.50 AED",
                                                   "1.00 AED", "0.00 AED", "26.50 AED", "Marina Walk"}))
                     .isEmpty(),
                 qPrintable(fault));
        QCOMPARE(till.display->display()->phase(), CustomerDisplay::Phase::Sale);
        till.grab(QStringLiteral("sale"));
        // A tile tapped: one line more.
        QTRY_VERIFY(till.w->named(QStringLiteral("productTile")));
        till.w->tap(till.w->named(QStringLiteral("productTile")));
        QTRY_COMPARE(till.app.cart().lines().size(), 3);
        const QString added = till.app.cart().lines().constLast().name.value_or(QString());
        QVERIFY2((fault = till.shows({added, "12.50 AED", "38.00 AED", "1.63 AED", "39.63 AED"})).isEmpty(),
                 qPrintable(fault));

        // "Place Order": the payment screen, and the cashier takes 50 in cash.
        till.app.stack().topAs<POSPage>()->cartPanel()->placeOrder();
        Portrait *form = nullptr;
        QTRY_VERIFY(
            (form = till.app.stack().topAs<ProceedOrder>() ? till.app.stack().topAs<ProceedOrder>()->form() : nullptr));
        QVERIFY2((fault = till.shows(paymentLabels + QStringList{"39.63 AED"})).isEmpty(), qPrintable(fault));
        form->setCashText(QStringLiteral("50"));
        form->confirmCash(QStringLiteral("50"));
        QVERIFY2((fault = till.shows(paymentLabels + QStringList{"39.63 AED", "50.00 AED", "10.37 AED"})).isEmpty(),
                 qPrintable(fault));
        QCOMPARE(till.display->display()->phase(), CustomerDisplay::Phase::Payment);
        till.grab(QStringLiteral("payment"));
        // In the display's direction: each figure's label at the start of
        // its line, the amount at its end.
        for (const QString &label : paymentLabels) {
            QQuickItem *text = Shell::find(till.customerWindow()->contentItem(),
                                           [&](QQuickItem *item) { return Shell::written(item) == label; });
            QVERIFY(text);
            const QRectF drawn = text->mapRectToScene(ScreenLayout::drawnRect(text));
            QQuickItem *line = text->parentItem();
            const QRectF row = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
            QVERIFY2(std::abs((rtl ? row.right() - drawn.right() : drawn.left() - row.left())) <= 1.5,
                     qPrintable(QStringLiteral("\"%1\" at %2 in its line %3")
                                    .arg(label, ScreenLayout::rectText(drawn), ScreenLayout::rectText(row))));
        }

        // "Validate And Pay": the order is placed, the customer is thanked,
        // then the display goes back to the outlet.
        form->validateAndPay();
        QTRY_VERIFY(till.app.stack().topAs<ResponsePage>());
        QVERIFY2((fault = till.shows({thanks, QStringLiteral("Marina Walk")})).isEmpty(), qPrintable(fault));
        till.grab(QStringLiteral("thanks"));
        QTRY_COMPARE(till.display->display()->phase(), CustomerDisplay::Phase::Welcome);
        QVERIFY(!drawnTexts(till.customerWindow()).contains(thanks));
        QVERIFY(!drawnTexts(till.customerWindow()).contains(QStringLiteral("Falafel")));
        // The till kept the keyboard throughout.
        QCOMPARE(QGuiApplication::focusWindow(), till.w->window);
    }

    // The display has nothing to press or type into and never takes the
    // focus: keys and taps sent to its window change nothing, and the
    // cashier's window keeps the keyboard where it was.
    void neverTakesFocusOrInput()
    {
        Till till(QStringLiteral("selling"), QString());
        QVERIFY(till.w->settle());
        QTRY_VERIFY(till.w->named(QStringLiteral("productTile")));
        QVERIFY(till.customerWindow());
        QVERIFY(till.customerWindow()->flags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(till.customerWindow()->flags() & Qt::WindowTransparentForInput);
        QTRY_COMPARE(QGuiApplication::focusWindow(), till.w->window);
        QQuickItem *focused = till.w->window->activeFocusItem();
        QVERIFY(focused);

        QList<QQuickItem *> all;
        Shell::findAll(
            till.customerWindow()->contentItem(), [](QQuickItem *) { return true; }, all);
        for (QQuickItem *item : all) {
            QVERIFY2(!ScreenLayout::isControl(item), qPrintable(ScreenLayout::describe(item)));
            QVERIFY2(!item->activeFocusOnTab() && item->acceptedMouseButtons() == Qt::NoButton
                         && !item->acceptTouchEvents(),
                     qPrintable(ScreenLayout::describe(item) + QStringLiteral(" takes input")));
        }
        QTRY_COMPARE(till.app.cart().lines().size(), 2); // the example cart, loaded
        const qsizetype lines = till.app.cart().lines().size();
        const QPoint middle(kCustomer.geometry.width() / 2, kCustomer.geometry.height() / 2);
        QTest::mouseClick(till.customerWindow(), Qt::LeftButton, {}, middle);
        QTest::keyClick(till.customerWindow(), Qt::Key_Space);
        QTest::keyClick(till.customerWindow(), Qt::Key_Escape);
        QCOMPARE(till.app.cart().lines().size(), lines);
        QCOMPARE(QGuiApplication::focusWindow(), till.w->window);
        QCOMPARE(till.w->window->activeFocusItem(), focused);
    }

    // The customer's screen unplugged: the display's window goes (it is
    // never moved over the till), the till sells on; plugged in again, the
    // display shows the sale as it stands.
    void screenUnpluggedAndBack()
    {
        Till till(QStringLiteral("selling"), QString());
        QVERIFY(till.w->settle());
        QTRY_VERIFY(till.w->named(QStringLiteral("productTile")));
        QString fault;
        QVERIFY2((fault = till.shows({"Falafel", "Tea", "26.50 AED"})).isEmpty(), qPrintable(fault));
        const QRect tillGeometry = till.w->window->frameGeometry();

        QVERIFY(OffscreenScreens::set({kCounter}));
        QTRY_COMPARE(QGuiApplication::screens().size(), 1);
        QTRY_VERIFY(!till.customerWindow());
        QScreen *counter = QGuiApplication::screens().constFirst();
        for (QWindow *window : QGuiApplication::topLevelWindows())
            QVERIFY2(!window->isVisible() || window == till.w->window || window->screen() != counter
                         || window->type() == Qt::ToolTip,
                     qPrintable(QStringLiteral("a window over the till: ") + window->title()));
        QCOMPARE(till.w->window->frameGeometry(), tillGeometry);

        // The till sells on: a tile tapped adds to the cart.
        auto *pos = till.app.stack().topAs<POSPage>();
        QVERIFY(pos);
        const int before = till.app.cart().lines().constFirst().count;
        till.w->tap(till.w->named(QStringLiteral("productTile")));
        QTRY_COMPARE(till.app.cart().lines().size(), 3);
        QCOMPARE(till.app.cart().lines().constFirst().count, before);

        QVERIFY(OffscreenScreens::set({kCounter, kCustomer}));
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        QTRY_VERIFY(till.customerWindow());
        QCOMPARE(till.customerWindow()->screen()->name(), kCustomer.name);
        const QString added = till.app.cart().lines().constLast().name.value_or(QString());
        QVERIFY2((fault = till.shows({"Falafel", "Tea", added})).isEmpty(), qPrintable(fault));
        QCOMPARE(QGuiApplication::focusWindow(), till.w->window);
    }

    // The client's window opens the display its installation names once its
    // shell is up, on that screen, and takes it down with itself.
    void openedByTheClientsWindow()
    {
        TestEnv env;
        Installation installation = Installation::current();
        installation.customerDisplay = kCustomer.name;
        Installation::setCurrent(installation);
        const auto displays = [] {
            QList<QQuickWindow *> found;
            for (QWindow *window : QGuiApplication::topLevelWindows())
                if (auto *quick = qobject_cast<QQuickWindow *>(window))
                    if (Shell::find(quick->contentItem(),
                                    [](QQuickItem *item) { return item->objectName() == u"customerDisplay"; }))
                        found << quick;
            return found;
        };
        {
            MyApp app;
            Shell::Window w(app, kCounter.geometry.size());
            QVERIFY(w.settle());
            QTRY_COMPARE(displays().size(), 1);
            QCOMPARE(displays().constFirst()->screen()->name(), kCustomer.name);
        }
        QCOMPARE(displays().size(), 0);
        installation.customerDisplay.clear();
        Installation::setCurrent(installation);
    }

    // A till speaking Arabic with a display in English, and the reverse:
    // each window in its own language and direction.
    void ownLanguage_data()
    {
        QTest::addColumn<QString>("tillLanguage");
        QTest::addColumn<QString>("displayLanguage");
        QTest::addColumn<QString>("welcome");
        QTest::addColumn<bool>("displayRightToLeft");
        QTest::newRow("Arabic till, English display") << "ar"
                                                      << "en"
                                                      << "Welcome" << false;
        QTest::newRow("English till, Arabic display") << "en"
                                                      << "ar"
                                                      << "أهلًا بك" << true;
        QTest::newRow("Arabic till, its own language") << "ar"
                                                       << ""
                                                       << "أهلًا بك" << true;
    }
    void ownLanguage()
    {
        QFETCH(QString, tillLanguage);
        QFETCH(QString, displayLanguage);
        QFETCH(QString, welcome);
        QFETCH(bool, displayRightToLeft);
        LanguageInUse inUse(tillLanguage);
        TestEnv env;
        env.store(QStringLiteral("outletname"), QStringLiteral("Marina Walk"));
        MyApp app;
        Shell::Window w(app, kCounter.geometry.size());
        CustomerDisplayWindow display(w.engine, app, w.window, kCustomer.name, displayLanguage);
        QVERIFY(display.window());
        QCOMPARE(display.display()->rightToLeft(), displayRightToLeft);
        QTRY_VERIFY(drawnTexts(display.window()).contains(welcome));
        QQuickItem *root = Shell::find(display.window()->contentItem(),
                                       [](QQuickItem *item) { return item->objectName() == u"customerDisplay"; });
        QVERIFY(root);
        QCOMPARE(ScreenLayout::mirrored(root), displayRightToLeft);
        QCOMPARE(ScreenLayout::mirrored(w.window->contentItem()), tillLanguage == u"ar");
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    OffscreenScreens::startWith({kCounter, kCustomer}, dir.path());
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    TestCustomerDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_customerdisplay.moc"

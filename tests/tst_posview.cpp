// The selling screen's view, offscreen: taps on product tiles and on the
// cart panel's remove marks, read back from the panel's texts; grid columns
// per window width; images through the disk cache with the no-image picture
// for a line whose image is missing.
#include "posfixture.h"
#include "popups.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/mytoast.h"
#include "app/qmlsetup.h"
#include "view/pos/pospage.h"

#include <QAccessible>
#include <QDirIterator>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Drives the real screen through synthetic mouse and key events and reads results from three
// places: QML properties, the page object and the SQL tables. Each test seeds data, builds the app
// and page, then loads a small host window whose Loader creates the page's view. The helpers walk
// the live item tree on every call, so a pointer or position is only as fresh as its lookup.
// Model, database and image work finishes later than the tap that caused it, so checks mostly poll
// with QTRY macros. Popups must have settled before a tap inside them.
Q_IMPORT_QML_PLUGIN(TarvikPlugin)

using namespace PosFixture;

namespace {

// Walks the tree depth first through visual children, not QObject children, so delegates made by
// views and loaders are reached. A match does not stop the descent: items nested in it are
// gathered too.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name)
        found << item;
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

// Visible items with this objectName, in the order of their position
// (top to bottom, left to right).
QList<QQuickItem *> items(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    collect(window->contentItem(), name, found);
    // QQuickItem::isVisible() is the effective value, false as soon as an ancestor is hidden, so
    // the contents of a closed popup drop out. Opacity and being scrolled out of sight do not
    // count.
    found.erase(std::remove_if(found.begin(), found.end(), [](QQuickItem *i) { return !i->isVisible(); }), found.end());
    // Scene positions make items with different parents comparable. Views may create delegates in
    // another order than they show them, so the indexes the tests use, such as tile 0 for Tea,
    // rest on this sort.
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToScene({0, 0});
        const QPointF pb = b->mapToScene({0, 0});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}

// Gives the topmost, then leftmost, visible match, or nullptr, which lets a test both wait for an
// item to appear and check that it is gone.
QQuickItem *item(QQuickWindow *window, const QString &name)
{
    const QList<QQuickItem *> found = items(window, name);
    return found.isEmpty() ? nullptr : found.first();
}

void tap(QQuickWindow *window, QQuickItem *target)
{
    // QVERIFY returns from this helper only: a null target is recorded as a failure, but the
    // calling test carries on with its next statement.
    QVERIFY(target);
    // The centre is worked out at the moment of the tap, so an item still sliding would be missed
    // by the click. Callers therefore wait for popups to settle first.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// The visible item whose "text" is 'label' (buttons, labels).
QQuickItem *labelled(QQuickItem *root, const QString &label)
{
    // Only types derived from QQuickAbstractButton match, so a plain text item with the same
    // words, such as a heading, is passed over and the tap reaches a real control.
    if (root->isVisible() && root->property("text").toString() == label && root->inherits("QQuickAbstractButton"))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = labelled(child, label))
            return found;
    }
    return nullptr;
}

// Types 'text' into the window one key at a time.
void typeKeys(QQuickWindow *window, const QString &text)
{
    // toLatin1() limits this to Latin-1 characters; the texts typed in this suite stay within
    // ASCII.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QQuickItem *button(QQuickWindow *window, const QString &label)
{
    return labelled(window->contentItem(), label);
}

QString text(QQuickWindow *window, const QString &name)
{
    QQuickItem *found = item(window, name);
    // The placeholder keeps QTRY_COMPARE polling while the item does not exist yet, and puts the
    // missing name into the failure message.
    return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// Uses the packaged picture as the body of the fake image responses, so the decoder gets a real
// JPEG. Without it the tests have no basis, hence the abort.
QByteArray picture()
{
    QFile file(QStringLiteral(":/Tarvik/assets/images/noimage.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("packaged picture missing");
    return file.readAll();
}

// Counts files at any depth below the folder; a folder that does not exist gives 0, so the count
// can be polled before the cache has been created.
int cachedFiles(const QString &dir)
{
    int files = 0;
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    return files;
}

// 'screen' is a required property: it must be set as an initial property before loadData(), or no
// window is created. setSource() passes it on in the same way, so the view has its screen from its
// first binding.
const char *kHost = R"(
import QtQuick
import QtQuick.Window
Window {
    required property var screen
    width: 1000
    height: 700
    visible: true
    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource(screen.view, { "screen": screen })
    }
}
)";

} // namespace

// Every test declares its TestEnv first, then the app, then the engine. Destruction runs in
// reverse, so the window and its bindings go before the page objects they read, and the
// environment goes last.
class TestPOSView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Quick Controls fixes its style when the controls are first loaded, so this has to run
    // before any test creates an engine.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void tilesMarksAndTexts()
    {
        TestEnv env;
        env.storeCompany();
        // The max-age header marks the response as storable for 86400 seconds, one day. The check
        // for files in the image cache at the end of the test depends on it.
        FakeResponse image{.status = 200,
                           .body = picture(),
                           .contentType = "image/jpeg",
                           .headers = {{"Cache-Control", "max-age=86400"}}};
        env.backend().on(QStringLiteral("GET"), QStringLiteral("/media/tea.jpg"), image);
        env.backend().on(QStringLiteral("GET"), QStringLiteral("/media/cake.jpg"), image);
        // Only the first two pictures get a response above; gone.jpg gets none, which makes it the
        // one expected source of warnings. The fourth value of a product is its group, and the
        // fifth is a percentage added to its price, as the totals below show.
        seed({productRow(1, "Tea", "2.5", "5", QStringLiteral("0"), QStringLiteral("/media/tea.jpg")),
              productRow(2, "Cake", "4", "7", QStringLiteral("5"), QStringLiteral("/media/cake.jpg")),
              productRow(3, "Menu", "9", "combo", QStringLiteral("0"), QStringLiteral("/media/gone.jpg"))},
             {groupRow(5, "Drinks"), groupRow(7, "Sweets")});

        MyApp app(/*deferStart=*/true);
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);

        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        QStringList warnings;
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings << e.toString();
        });
        engine.setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(page)}});
        engine.loadData(kHost);
        // A QML error leaves the list of root objects empty, so this stops the test before first()
        // is called on it.
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // The grid fills once the catalogue is read: 4 columns at 1000 wide.
        QTRY_COMPARE(items(window, "productTile").size(), 3);
        QQuickItem *grid = item(window, "productGrid");
        QCOMPARE(grid->property("columns").toInt(), 4);
        QCOMPARE(items(window, "price").first()->property("text").toString(), QStringLiteral("2.5 AED"));

        // Tea twice, Cake once: two lines.
        tap(window, items(window, "productTile").at(0));
        tap(window, items(window, "productTile").at(0));
        tap(window, items(window, "productTile").at(1));
        QTRY_COMPARE(page->cart()->rowCount(), 2);
        // The badge shows the number of lines, 2 here, and not the 3 units in them.
        QTRY_COMPARE(text(window, "cartBadge"), QStringLiteral("2"));
        QTRY_COMPARE(page->cart()->lines().at(0).count, 2);

        // The cart panel.
        tap(window, item(window, "cartButton"));
        QTRY_VERIFY(page->cartPanel()->isOpen());
        QQuickItem *drawer = nullptr;
        QTRY_VERIFY((drawer = item(window, "cartLines")) != nullptr);
        // Tea 2 x 2.5 = 5 and Cake 4 make 9.00. Cake's 5 percent adds 0.20 and Tea's 0 percent
        // nothing, so the total is 9.20.
        QTRY_COMPARE(text(window, "subTotalText"), QStringLiteral("SubTotal: 9.00AED"));
        QCOMPARE(text(window, "totalText"), QStringLiteral("Total: 9.20 AED"));
        QTRY_COMPARE(items(window, "lineSubtitle").size(), 2);
        QCOMPARE(items(window, "lineSubtitle").at(0)->property("text").toString(), QStringLiteral("2.5 X 2"));
        QVERIFY(Popups::waitSettled(window)); // the panel has slid in

        // A remove mark takes one unit off its line, so Tea stays at 1. The subtotal falls by 2.5
        // to 6.50, and Cake's 0.20 still brings the total to 6.70.
        tap(window, items(window, "removeMark").at(0));
        QTRY_COMPARE(items(window, "lineSubtitle").at(0)->property("text").toString(), QStringLiteral("2.5 X 1"));
        QCOMPARE(text(window, "subTotalText"), QStringLiteral("SubTotal: 6.50AED"));
        QCOMPARE(text(window, "totalText"), QStringLiteral("Total: 6.70 AED"));

        // Mark 1 belongs to Cake, whose count is 1, so the whole line goes. Tea is then the only
        // line, and removing its last unit leaves the cart empty.
        tap(window, items(window, "removeMark").at(1));
        QTRY_COMPARE(items(window, "lineSubtitle").size(), 1);
        tap(window, items(window, "removeMark").at(0));
        QTRY_VERIFY(item(window, "noProductSelected"));
        // An empty cart has its own wording and spacing, without decimals; the comparison is
        // exact, so the double blanks matter.
        QCOMPARE(text(window, "subTotalText"), QStringLiteral("SubTotal:  0 AED"));
        QCOMPARE(text(window, "totalText"), QStringLiteral("Total:  0  AED"));
        // Checks the stored cart as well as the shown one, polling because the table may follow
        // the panel a little later.
        QTRY_COMPARE(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_cart")), (QList<QStringList>{{"0"}}));

        // The images came through the disk cache.
        QTRY_VERIFY(cachedFiles(env.dataDir() + QStringLiteral("/imagecache")) > 0);
        // Any other QML warning, such as a binding error anywhere in the view, fails the test;
        // only those naming the picture without a response may occur.
        for (const QString &warning : std::as_const(warnings))
            QVERIFY2(warning.contains(u"gone.jpg"), qPrintable(warning));
    }

    // A line whose image cannot be loaded shows the packaged picture.
    void missingLineImageFallsBack()
    {
        TestEnv env;
        env.storeCompany();
        MyApp app(/*deferStart=*/true);
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);
        // The line goes straight into the cart without a catalogue or a tap. Waiting for the add
        // to finish means the view is created with the line already there.
        TestEnv::wait(
            app.cart().addToCart(tapped(3, QStringLiteral("combo"), QStringLiteral("Menu"), QStringLiteral("9"))));
        // Opened before any QML exists, so the view is built against a panel whose state is
        // already open.
        page->cartPanel()->setOpen(true);

        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        engine.setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(page)}});
        engine.loadData(kHost);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        page->cartPanel()->setOpen(false);
        page->cartPanel()->setOpen(true);

        // The line's picture: the first image 100 wide in the list of lines.
        auto lineImage = [window]() -> QQuickItem * {
            QQuickItem *lines = item(window, "cartLines");
            if (!lines)
                return nullptr;
            // An empty name equals the objectName of items that were never given one, so this
            // gathers the unnamed items in the list; the picture is then picked by type and width.
            QList<QQuickItem *> all;
            collect(lines, QString(), all);
            for (QQuickItem *i : all) {
                if (i->inherits("QQuickImage") && i->width() == 100)
                    return i;
            }
            return nullptr;
        };
        QTRY_VERIFY(lineImage());
        QTRY_COMPARE(lineImage()->property("source").toUrl().toString(),
                     QStringLiteral("qrc:/Tarvik/assets/images/noimage.jpg"));
        // The source changes first and the load ends later, so a correct address alone does not
        // prove that the picture can be shown.
        QTRY_COMPARE(lineImage()->property("status").toInt(), 1 /* Image.Ready */);
    }

    // The side panel's group buttons filter the grid; the menu's
    // "Remove All Orders" asks in a dialog whose OK and Cancel reach the
    // screen.
    void groupsMenuAndConfirmation()
    {
        TestEnv env;
        // The last value is the product's group: Tea is in 5, Cake in 7, and Menu in "combo",
        // which is neither of the two groups. Choosing Sweets must therefore leave just Cake.
        seed({productRow(1, "Tea", "2.5", "5"), productRow(2, "Cake", "4", "7"), productRow(3, "Menu", "9", "combo")},
             {groupRow(5, "Drinks"), groupRow(7, "Sweets")});
        MyApp app(/*deferStart=*/true);
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);
        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        engine.setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(page)}});
        engine.loadData(kHost);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(items(window, "productTile").size(), 3);

        tap(window, item(window, "sidePanelButton"));
        QTRY_VERIFY(page->isSidePanelOpen());
        QTRY_VERIFY(button(window, "Sweets"));
        QVERIFY(Popups::waitSettled(window)); // the panel has slid in
        tap(window, button(window, "Sweets"));
        QTRY_COMPARE(page->selectedCategory(), std::optional<qint64>(7));
        QTRY_COMPARE(items(window, "productTile").size(), 1);
        // Choosing a group leaves the panel open, which is what lets the next tap reach "See All
        // Products" without opening it again.
        QVERIFY(page->isSidePanelOpen());
        tap(window, button(window, "See All Products"));
        QTRY_COMPARE(items(window, "productTile").size(), 3);

        page->setSidePanelOpen(false);
        // Waits until the panel's buttons are out of view, so that the next tap lands on the menu
        // button and not on the panel.
        QTRY_VERIFY(!button(window, "Sweets"));
        tap(window, item(window, "menuButton"));
        QTRY_VERIFY(button(window, "Remove All Orders"));
        QVERIFY(button(window, "Logout"));
        QVERIFY(button(window, "Update Products"));
        QVERIFY(button(window, "Sync Orders"));
        QVERIFY(Popups::waitSettled(window));
        tap(window, button(window, "Remove All Orders"));
        // Choosing the entry swaps one popup for another: the confirmation is raised and the menu
        // closes. The dialog must then settle before Cancel can be hit.
        QTRY_VERIFY(page->isConfirmingRemoveAll());
        QTRY_VERIFY(!page->isMenuOpen());
        QTRY_VERIFY(button(window, "Cancel"));
        QVERIFY(Popups::waitSettled(window));
        tap(window, button(window, "Cancel"));
        QTRY_VERIFY(!page->isConfirmingRemoveAll());

        // OK removes and counts again: the number follows the table (a row
        // was queued since the last count, so a count that did not run, or
        // a removal that did not, would differ).
        TestEnv::wait(DatabaseHelper::instance().createTable(
            QStringLiteral("tbl_datalist"),
            {Table{QStringLiteral("datalist_key"), QStringLiteral("TEXT"), QStringLiteral("NULL")}}));
        TestEnv::wait(DatabaseHelper::instance().insertTable({{"datalist_key", "k1"}}, QStringLiteral("tbl_datalist")));
        // The row was inserted through the database helper, behind the page's back, so the page
        // still holds its earlier number.
        QCOMPARE(page->queuedOrders(), 0);
        // Raises the same confirmation as the menu entry, without going through the menu a second
        // time.
        page->askRemoveAllOrders();
        QTRY_VERIFY(button(window, "OK"));
        QVERIFY(Popups::waitSettled(window));
        tap(window, button(window, "OK"));
        QTRY_VERIFY(!page->isConfirmingRemoveAll());
        QTRY_COMPARE(QString::number(page->queuedOrders()),
                     env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")).value(0).value(0));
    }

    // The title bar's search narrows the grid as the cashier types and ends
    // with Escape or the clear button; a scanner's burst of keys adds a
    // product by its exact code, while the same keys typed by a person, or
    // typed into the search field, add nothing.
    void searchAndScanner()
    {
        TestEnv env;
        Row scanned = productRow(3, "Menu", "9", "combo");
        // Gives Menu a code with leading zeros and a blank, which a conversion to a number or a
        // trim of inner blanks would spoil.
        for (auto &field : scanned) {
            if (field.first == QLatin1String("product_code"))
                field.second = QStringLiteral("007 X");
        }
        seed({productRow(1, "Café", "2.5", "5"), productRow(2, "Cake", "4", "7"), scanned});
        MyApp app(/*deferStart=*/true);
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);
        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        engine.setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(page)}});
        engine.loadData(kHost);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(items(window, "productTile").size(), 3);

        // The connection state, unobtrusive in the title bar.
        QQuickItem *connection = item(window, "connectionState");
        QVERIFY(connection);
        QCOMPARE(connection->property("text").toString(), page->connectionText());
        // The accessible name must equal the shown text, so a screen reader announces the same
        // state.
        QCOMPARE(QAccessible::queryAccessibleInterface(connection)->text(QAccessible::Name), page->connectionText());

        QQuickItem *search = item(window, "searchField");
        QVERIFY(search);
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(search);
        QVERIFY(access);
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Search products"));
        tap(window, search);
        QTRY_VERIFY(search->hasActiveFocus());
        // "CAF" finds "Café": the search ignores both case and accents. The page's text is
        // compared at once, since it follows the field key by key, while the grid is polled.
        typeKeys(window, QStringLiteral("CAF"));
        QCOMPARE(page->searchText(), QStringLiteral("CAF"));
        QTRY_COMPARE(items(window, "productTile").size(), 1);
        // Escape does three things, each checked here: it brings back the full grid, empties the
        // field and gives up the focus.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(items(window, "productTile").size(), 3);
        QCOMPARE(search->property("text").toString(), QString());
        QVERIFY(!search->hasActiveFocus());

        tap(window, search);
        typeKeys(window, QStringLiteral("zz"));
        QTRY_VERIFY(item(window, "noMatch"));
        QCOMPARE(text(window, "noMatch"), QStringLiteral("No matching products"));
        QQuickItem *clear = item(window, "clearSearch");
        QVERIFY(clear);
        QCOMPARE(QAccessible::queryAccessibleInterface(clear)->text(QAccessible::Name), QStringLiteral("Clear search"));
        tap(window, clear);
        QTRY_COMPARE(items(window, "productTile").size(), 3);
        // The clear button is visible only while there is text to clear, so it must be gone now.
        QVERIFY(!item(window, "clearSearch"));

        // Ctrl+F starts a search from anywhere on the screen.
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(search->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!search->hasActiveFocus());

        // Keys 4 ms apart: a scanner. The code keeps its zeros and blank.
        qint64 now = 0;
        qint64 step = 4;
        // A made-up clock replaces real time, so the test does not depend on the machine's speed.
        // Each reading moves it on by 'step': 4, 8, 12 and so on. Both variables are captured by
        // reference, so assigning 'step' later changes the typing speed.
        page->scanner()->setTimeSource([&] { return now += step; });
        auto scan = [window](const QString &code) {
            typeKeys(window, code);
            QTest::keyClick(window, Qt::Key_Return);
        };
        // With the focus in the search field, the burst would count as a search and not as a scan.
        QTRY_VERIFY(!search->hasActiveFocus());
        scan(QStringLiteral("007 X"));
        QTRY_COMPARE(page->cart()->rowCount(), 1);
        QCOMPARE(page->cart()->lines().at(0).productId, 3);
        QTRY_COMPARE(env.toasts(), QStringList{"New Product Added"});

        // Codes are compared as text: "7 X" is not "007 X". The cashier gets a message, and the
        // cart keeps its single line.
        scan(QStringLiteral("7 X"));
        QTRY_COMPARE(env.toasts(), (QStringList{"New Product Added", "Unknown code: 7 X"}));
        QCOMPARE(page->cart()->rowCount(), 1);

        // A person typing the code: nothing is added.
        step = 300;
        scan(QStringLiteral("007 X"));
        // The same burst into the search field searches.
        step = 4;
        tap(window, search);
        QTRY_VERIFY(search->hasActiveFocus());
        scan(QStringLiteral("007 X"));
        QCOMPARE(page->searchText(), QStringLiteral("007 X"));
        QTRY_COMPARE(items(window, "productTile").size(), 1);
        // Lets pending cart work finish first; otherwise a wrongly added product could arrive
        // after the checks and go unnoticed.
        TestEnv::wait(app.cart().settled());
        // Adding the same product again would raise this count and not the number of lines, so the
        // count is what shows that neither attempt added anything. The two toasts are those of the
        // first two scans.
        QCOMPARE(page->cart()->lines().at(0).count, 1);
        QCOMPARE(env.toasts().size(), 2);
    }

    void gridColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The number of columns does not simply grow with the width: 400 gives a single column,
        // while the narrower 250 gives two. The rows pin one width for each layout.
        QTest::newRow("1000") << 1000 << 4;
        QTest::newRow("600") << 600 << 3;
        QTest::newRow("400") << 400 << 1;
        QTest::newRow("250") << 250 << 2;
    }
    void gridColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        TestEnv env;
        seed({productRow(1, "Tea", "2.5", "5")});
        MyApp app(/*deferStart=*/true);
        auto *page = new POSPage(app);
        app.stack().clearAndShow(page);
        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        engine.setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(page)}});
        engine.loadData(kHost);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        // The host asks for 1000 x 700, so the width under test is set after loading and before
        // the wait. The layout follows in its own time, hence the polling below.
        window->resize(width, 700);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(item(window, "productGrid"));
        QQuickItem *grid = item(window, "productGrid");
        QTRY_COMPARE(grid->property("columns").toInt(), columns);
        // The columns share the grid's full width: a grid 600 wide with 3 columns has cells of
        // 200.
        QCOMPARE(grid->property("cellWidth").toInt(), int(grid->width() / columns));
    }
};

// QTEST_MAIN creates the GUI application that windows and input events need; a guiless main could
// not show the host window.
QTEST_MAIN(TestPOSView)
#include "tst_posview.moc"

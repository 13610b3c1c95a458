// The cart panel: subtotal and total texts, the empty state, the remove
// marks and "Place Order".
#include "posfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/mytoast.h"
#include "model/cart/cart.h"
#include "view/checkout/proceedorder.h"
#include "view/pos/cartlistmodel.h"
#include "view/pos/cartpanel.h"
#include "view/pos/pospage.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace PosFixture;

// QtTest keeps each data column by metatype, so the list of cart lines needs one before addColumn
// and QFETCH can carry it.
Q_DECLARE_METATYPE(QList<CartProduct>)

namespace {

// The price is passed on as text, so a test can hand over "abc" as easily as "0.125". The name is
// built from the id: id 7 gives "Item 7". The count is set afterwards because tapped() is not
// given one here.
CartProduct priced(const QString &price, int count, std::optional<double> tax, qint64 id = 1)
{
    CartProduct line = tapped(id, QStringLiteral("2"), QStringLiteral("Item %1").arg(id), price, tax);
    line.count = count;
    return line;
}

// Members are built in the order they stand and destroyed in reverse, so the order matters: cart
// refers into app, lines and panel use cart, and removed must exist before the panel whose
// callback appends to it. Tests create their TestEnv before a Panel, so it outlives all of these.
struct Panel
{
    MyApp app{/*deferStart=*/true};
    Cart &cart = app.cart();
    CartListModel lines{cart};
    // Watches the model during every cart change and turns a broken row signal or index into a
    // test failure, so each test with a Panel checks the model as well.
    QAbstractItemModelTester tester{&lines, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QList<CartProduct> removed;
    // The callback only records the line and leaves the cart as it is, so a test can still compare
    // the recorded line with the cart afterwards.
    CartPanel panel{app, cart, [this](const CartProduct &line) { removed << line; }};
};

} // namespace

class TestCartPanel : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        // clang-format off
        QTest::addColumn<QList<CartProduct>>("lines");
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("total");
        // The empty cart has its own wording, a bare 0 with extra blanks, and not the two decimals
        // that any line produces.
        QTest::newRow("empty") << QList<CartProduct>{} << "SubTotal:  0 AED" << "Total:  0  AED";
        QTest::newRow("2.5 x 3 without VAT") << QList<CartProduct>{priced("2.5", 3, 0.0)} << "SubTotal: 7.50AED"
                                             << "Total: 7.50 AED";
        // 10 x 2 + 5.5 = 25.50; the 5 % applies to the first line only, 20 x 0.05 = 1.00, which
        // makes 26.50.
        QTest::newRow("VAT on one line") << QList<CartProduct>{priced("10", 2, 5.0), priced("5.5", 1, 0.0, 2)}
                                         << "SubTotal: 25.50AED" << "Total: 26.50 AED";
        // 0.125 is exact in binary, so this is a true tie: rounding half to even would give 0.12.
        QTest::newRow("tie rounds away from zero") << QList<CartProduct>{priced("0.125", 1, 0.0)}
                                                   << "SubTotal: 0.13AED" << "Total: 0.13 AED";
        // A line that adds nothing is still a line: the amounts are 0.00 and the panel does not
        // count as empty.
        QTest::newRow("line of count 0") << QList<CartProduct>{priced("4", 0, 5.0)} << "SubTotal: 0.00AED"
                                         << "Total: 0.00 AED";
        // clang-format on
    }
    void texts()
    {
        QFETCH(QList<CartProduct>, lines);
        QFETCH(QString, subTotal);
        QFETCH(QString, total);
        TestEnv env;
        Panel p;
        p.cart.setLines(lines);
        QCOMPARE(p.panel.subTotalText(), subTotal);
        QCOMPARE(p.panel.totalText(), total);
        QCOMPARE(p.panel.isEmpty(), lines.isEmpty());
    }

    // Every change of the lines redraws the texts; removing the last line
    // shows the empty panel at once.
    void followsTheLines()
    {
        TestEnv env;
        Panel p;
        // The spy is attached before the first change, so append, replace and remove must each
        // signal exactly once to reach 3 at the end.
        QSignalSpy redrawn(&p.panel, &CartPanel::textsChanged);
        p.cart.append(priced("3", 1, 0.0));
        QCOMPARE(p.panel.totalText(), QStringLiteral("Total: 3.00 AED"));
        p.cart.replace(0, priced("3", 4, 0.0));
        QCOMPARE(p.panel.subTotalText(), QStringLiteral("SubTotal: 12.00AED"));
        p.cart.remove(0);
        QVERIFY(p.panel.isEmpty());
        QCOMPARE(p.panel.totalText(), QStringLiteral("Total:  0  AED"));
        QCOMPARE(redrawn.count(), 3);
    }

    // A price that is not a number abandons the update: the texts stay as
    // they were.
    void badPriceKeepsThePreviousTexts()
    {
        TestEnv env;
        Panel p;
        p.cart.setLines({priced("2.5", 3, 0.0)});
        // The good line would still add up to 7.50 by itself, and the panel must not fall back to
        // the empty state because the second line cannot be read.
        p.cart.append(priced("abc", 1, 0.0, 2));
        QCOMPARE(p.panel.subTotalText(), QStringLiteral("SubTotal: 7.50AED"));
        QCOMPARE(p.panel.totalText(), QStringLiteral("Total: 7.50 AED"));
        QVERIFY(!p.panel.isEmpty());
    }

    void lineTexts()
    {
        TestEnv env;
        Panel p;
        p.cart.setLines({priced("12.5", 2, 5.0, 7)});
        const QModelIndex line = p.lines.index(0);
        QCOMPARE(line.data(CartListModel::NameRole).toString(), QStringLiteral("Item 7"));
        // The subtitle shows the price text as it came, "12.5", without the two decimals used in
        // the totals.
        QCOMPARE(line.data(CartListModel::SubtitleRole).toString(), QStringLiteral("12.5 X 2"));
        QCOMPARE(line.data(CartListModel::ImageUrlRole).toString(),
                 env.backend().baseUrl() + QStringLiteral("/media/7.jpg"));
    }

    // A remove mark hands its own line to the remove operation.
    void removeMarkRemovesItsLine()
    {
        TestEnv env;
        Panel p;
        p.cart.setLines({priced("1", 1, 0.0, 1), priced("2", 2, 0.0, 2)});
        p.panel.removeLine(1);
        // With two lines the valid rows are 0 and 1; one past the end and -1 must not reach the
        // callback, so only one line is recorded.
        p.panel.removeLine(2);
        p.panel.removeLine(-1);
        QCOMPARE(p.removed.size(), 1);
        QCOMPARE(p.removed.first(), p.cart.lines().at(1));
    }

    // "Place Order" closes the panel; without lines it says so and stays,
    // otherwise the payment screen opens on top.
    void placeOrder()
    {
        TestEnv env;
        Panel p;
        auto *page = new POSPage(p.app);
        p.app.stack().clearAndShow(page);
        // The toast object is shared, so the spy starts here and counts only what this test
        // causes.
        QSignalSpy toasts(MyToast::instance(), &MyToast::shown);

        p.panel.setOpen(true);
        p.panel.placeOrder();
        QVERIFY(!p.panel.isOpen());
        QCOMPARE(p.app.stack().depth(), 1);
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().at(0).toString(), QStringLiteral("Please select atleast 1 product"));
        QCOMPARE(toasts.first().at(1).toBool(), false); // the plain kind

        p.cart.setLines({priced("1", 1, 0.0)});
        p.panel.setOpen(true);
        p.panel.placeOrder();
        QVERIFY(!p.panel.isOpen());
        QCOMPARE(p.app.stack().depth(), 2);
        QVERIFY(p.app.stack().topAs<ProceedOrder>());
        // Still the one toast from the empty attempt: an order with lines opens the payment screen
        // without a message.
        QCOMPARE(toasts.count(), 1);
        // Going back from the payment screen shows a fresh selling screen alone.
        p.app.stack().back();
        QCOMPARE(p.app.stack().depth(), 1);
        QVERIFY(p.app.stack().topAs<POSPage>());
    }
};

QTEST_MAIN(TestCartPanel)
#include "tst_cartpanel.moc"

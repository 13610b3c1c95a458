// The till's screens on the real shell, worked as a cashier works them:
// the selling screen's menu and title bar, "Open Shift", "Cash Out" with bad
// input, "X Report", "Close Shift" with its questions (orders waiting, the
// reason, a wrong and then the right password), the Z, "Closed Shifts" and a
// copy. Every control met is named for the accessibility interface and
// reachable with Tab.
#include "checkoutfixture.h"
#include "posfixture.h"
#include "escposreader.h"
#include "shellfixture.h"
#include "virtualprinter.h"

#include "model/access/passwordverifier.h"
#include "model/orders/ordermodel.h"
#include "networking/installation.h"
#include "model/till/shifts.h"
#include "view/pos/pospage.h"
#include "view/till/cashmovepage.h"
#include "view/till/closeshiftpage.h"
#include "view/till/openshiftpage.h"
#include "view/till/xreportpage.h"
#include "view/till/zreportpage.h"

#include <QQuickStyle>
#include <QTest>

using namespace Checkout;

namespace {

bool sellOffline(TestEnv &env)
{
    env.setOnline(false);
    addExampleCart();
    const bool queued = TestEnv::wait(OrderModel::placeOrder(
        PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("30"), 0, 0.0,
                       QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 25.5, 26.5, 1.0,
                       QStringLiteral("Dine in"), QString()}));
    env.setOnline(true);
    return queued;
}

class Cashier
{
public:
    Cashier(MyApp &app, Shell::Window &w)
        : m_app(app)
        , m_w(w)
    {
    }

    void tap(QQuickItem *item) const
    {
        QVERIFY(item);
        QVERIFY(m_w.settle());
        QVERIFY(Popups::waitSettled(m_w.window));
        m_w.tap(item);
    }
    void type(QQuickItem *box, const QString &keys) const
    {
        QVERIFY(box);
        box->forceActiveFocus();
        QTest::keyClick(m_w.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_w.window, Qt::Key_Backspace);
        for (const QChar key : keys)
            QTest::keyClick(m_w.window, key.toLatin1());
    }
    // A menu entry of the selling screen.
    void choose(const QString &entry) const
    {
        m_app.stack().topAs<POSPage>()->setMenuOpen(true);
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = m_w.button(entry)));
        tap(button);
    }
    template<typename T>
    T *top() const
    {
        T *screen = nullptr;
        if (!QTest::qWaitFor([&] { return (screen = m_app.stack().topAs<T>()) != nullptr; }, 10000))
            return nullptr;
        (void)m_w.settle();
        return screen;
    }

private:
    MyApp &m_app;
    Shell::Window &m_w;
};

// Every button and field shown is named and takes the keyboard by Tab.
QString unreachable(const Shell::Window &w)
{
    QList<QQuickItem *> controls;
    Shell::findAll(
        w.root(),
        [](QQuickItem *item) { return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput"); },
        controls);
    QStringList faults;
    for (QQuickItem *control : controls) {
        const bool named = !Shell::accessibleName(control).isEmpty() || control->inherits("QQuickTextInput");
        // Tab reaches it, or the list it is an entry of (whose arrows move through it).
        bool byTab = false;
        for (QQuickItem *item = control; item && !byTab; item = item->parentItem())
            byTab = item->activeFocusOnTab()
                && (item == control || item->inherits("QQuickListView") || item == control->parentItem());
        if (!named || !byTab)
            faults << QStringLiteral("%1 \"%2\"")
                          .arg(QString::fromLatin1(control->metaObject()->className()),
                               control->property("text").toString());
    }
    return faults.join(u", ");
}

} // namespace

class TestTillScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void dayAtTheTill()
    {
        TestEnv env;
        openSession(env, 201);
        env.backend().on(QStringLiteral("GET"), QStringLiteral("/media/p.jpg"), FakeResponse::png(Qt::red, 8));
        env.backend().on(QStringLiteral("GET"), QStringLiteral("/orders/app/api/completed"), 200, "[]");
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        env.store(QStringLiteral("password"), PasswordVerifier::createNow(QStringLiteral("demo1234")));
        PosFixture::seed(
            {PosFixture::productRow(1, QStringLiteral("Falafel"), QStringLiteral("10"), QStringLiteral("1"))});
        // The till's receipt printer, with a drawer: slips, reports and pulses go there.
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        Installation installation = Installation::current();
        installation.receiptPrinter = printer.address();
        installation.cashDrawer = 2;
        installation.tillName = QStringLiteral("Front");
        Installation::setCurrent(installation);
        MyApp app(/*deferStart=*/true);
        app.stack().clearAndShow(new POSPage(app));
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        const Cashier cashier(app, w);

        // The title bar says no shift is open; the menu offers the till's entries.
        QTRY_VERIFY(w.text(QStringLiteral("No shift open")));
        app.stack().topAs<POSPage>()->setMenuOpen(true);
        for (const char *entry : {"Open Shift", "Cash In", "Cash Out", "X Report", "Close Shift"})
            QTRY_VERIFY2(w.button(QString::fromLatin1(entry)), entry);
        app.stack().topAs<POSPage>()->setMenuOpen(false);

        // Open Shift: a float of 200, typed and confirmed with Enter.
        cashier.choose(QStringLiteral("Open Shift"));
        QVERIFY(cashier.top<OpenShiftPage>());
        QCOMPARE(unreachable(w), QString());
        cashier.type(w.field(QStringLiteral("Opening float (AED)")), QStringLiteral("-5"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(w.text(QStringLiteral("An amount cannot be negative")));
        cashier.type(w.field(QStringLiteral("Opening float (AED)")), QStringLiteral("200"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QVERIFY(cashier.top<POSPage>());
        QTRY_VERIFY(w.text(QStringLiteral("Shift 1 since %1, cashier1")
                               .arg(TestEnv::wait(Shifts::current())->openedAt.toString(QStringLiteral("HH:mm")))));

        // Cash Out: refused without a reason, then recorded.
        cashier.choose(QStringLiteral("Cash Out"));
        QVERIFY(cashier.top<CashMovePage>());
        QCOMPARE(unreachable(w), QString());
        cashier.type(w.field(QStringLiteral("Amount (AED)")), QStringLiteral("20"));
        cashier.tap(w.named(QStringLiteral("confirm")));
        QTRY_VERIFY(w.text(QStringLiteral("Enter a reason")));
        QVERIFY(env.sql(QStringLiteral("SELECT * FROM tbl_journalcash")).isEmpty());
        cashier.type(w.field(QStringLiteral("Reason")), QStringLiteral("Bank"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QVERIFY(cashier.top<POSPage>());
        QCOMPARE(env.sql(QStringLiteral("SELECT journalcash_kind, journalcash_amount, journalcash_reason FROM "
                                        "tbl_journalcash")),
                 (QList<QStringList>{{"out", "2000", "Bank"}}));
        // Its slip, the drawer opening first.
        QTRY_COMPARE(printer.jobs().size(), 1);
        const EscPosPrintout slip = EscPosReader::read(printer.jobs().first());
        QCOMPARE(slip.drawerPins, QList<int>{2});
        QVERIFY2(slip.lines.contains(QStringLiteral("Cash out")), qPrintable(slip.lines.join(u'|')));
        QVERIFY(slip.lines.contains(QStringLiteral("Reason: Bank")));
        QCOMPARE(slip.cuts, 1);

        // A sale that waits in the queue (its drawer opens); the X says so.
        QVERIFY(sellOffline(env));
        QTRY_COMPARE(printer.jobs().size(), 2);
        cashier.choose(QStringLiteral("X Report"));
        QVERIFY(cashier.top<XReportPage>());
        QTRY_VERIFY(w.text(QStringLiteral("1 order waiting to be sent, 26.50 AED")));
        QTRY_VERIFY(w.text(QStringLiteral("Cash expected in the drawer")));
        QVERIFY(w.text(QStringLiteral("206.50")));
        QCOMPARE(unreachable(w), QString());
        app.stack().close();
        QVERIFY(cashier.top<POSPage>());

        // Close Shift: 10.00 short, so a reason; the orders waiting asked
        // about first; a wrong password closes nothing.
        cashier.choose(QStringLiteral("Close Shift"));
        CloseShiftPage *close = cashier.top<CloseShiftPage>();
        QVERIFY(close);
        QTRY_VERIFY(close->loaded());
        QCOMPARE(unreachable(w), QString());
        cashier.type(w.field(QStringLiteral("Cash counted (AED)")), QStringLiteral("196.5"));
        cashier.type(w.field(QStringLiteral("Card counted (AED)")), QStringLiteral("0"));
        cashier.tap(w.button(QStringLiteral("Count")));
        QTRY_VERIFY(close->counted());
        QTRY_VERIFY(w.text(QStringLiteral("-10.00")));
        cashier.tap(w.button(QStringLiteral("Close Shift")));
        QTRY_VERIFY(w.text(QStringLiteral("Close the shift anyway?")));
        QVERIFY(w.text(QStringLiteral("1 order waiting to be sent, 26.50 AED")));
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = w.text(QStringLiteral("OK"))));
        cashier.tap(ok);
        QTRY_VERIFY(w.text(QStringLiteral("The difference is more than 5.00: give a reason")));
        cashier.type(w.field(QStringLiteral("Reason for the difference")), QStringLiteral("Tip jar"));
        QTest::keyClick(w.window, Qt::Key_Return); // Enter in the reason: Close Shift
        QTRY_VERIFY(w.text(QStringLiteral("Close the shift anyway?")));
        QTRY_VERIFY((ok = w.text(QStringLiteral("OK"))));
        cashier.tap(ok);
        QTRY_VERIFY(close->askingPassword());
        QTRY_VERIFY(w.field(QStringLiteral("Your password")));
        cashier.type(w.field(QStringLiteral("Your password")), QStringLiteral("wrong"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(w.text(QStringLiteral("Please Enter Valid Password")));
        QVERIFY(TestEnv::wait(Shifts::current()).has_value());
        cashier.type(w.field(QStringLiteral("Your password")), QStringLiteral("demo1234"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(close->closed());
        QTRY_VERIFY(w.text(QStringLiteral("Z 0001")));
        QVERIFY(w.text(QStringLiteral("Reason: Tip jar")));
        QVERIFY(!TestEnv::wait(Shifts::current()).has_value());
        // The Z is printed, without opening the drawer.
        QTRY_COMPARE(printer.jobs().size(), 3);
        const EscPosPrintout printedZ = EscPosReader::read(printer.jobs().last());
        QVERIFY2(printedZ.lines.contains(QStringLiteral("Z 0001")), qPrintable(printedZ.lines.join(u'|')));
        QVERIFY(printedZ.drawerPins.isEmpty());
        QCOMPARE(printedZ.lines.filter(QStringLiteral("Front 000001")).size(), 1);

        // Closed Shifts: the Z again, a copy.
        cashier.tap(w.button(QStringLiteral("Closed Shifts")));
        QTRY_VERIFY(w.named(QStringLiteral("closedShift")));
        QCOMPARE(unreachable(w), QString());
        cashier.tap(w.named(QStringLiteral("closedShift")));
        ZReportPage *z = cashier.top<ZReportPage>();
        QVERIFY(z);
        QTRY_VERIFY(w.text(QStringLiteral("COPY")));
        cashier.tap(w.button(QStringLiteral("Print")));
        QTRY_COMPARE(printer.jobs().size(), 4);
        QVERIFY(EscPosReader::read(printer.jobs().last()).lines.contains(QStringLiteral("COPY")));
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }

    // A count that is no count is refused with its reason, closes nothing
    // and keeps nothing: negative, letters, 10^12, a note count that is no
    // whole number.
    void badCountIsRefused_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("notes"); // the count of the first denomination
        QTest::addColumn<QString>("message");
        QTest::newRow("negative") << "-7"
                                  << ""
                                  << "Cash: An amount cannot be negative";
        QTest::newRow("letters") << "ten"
                                 << ""
                                 << "Cash: Enter an amount, such as 150.00";
        QTest::newRow("10^12") << "1000000000000"
                               << ""
                               << "Cash: The amount is too large: at most 99999999.99";
        QTest::newRow("notes, negative") << ""
                                         << "-2"
                                         << "1000.00: enter how many, such as 12";
        QTest::newRow("notes, a fraction") << ""
                                           << "1.5"
                                           << "1000.00: enter how many, such as 12";
    }
    void badCountIsRefused()
    {
        QFETCH(QString, cash);
        QFETCH(QString, notes);
        QFETCH(QString, message);
        TestEnv env;
        openSession(env, 201);
        QVERIFY(sellOffline(env));
        MyApp app;
        auto *page = new CloseShiftPage(app);
        app.stack().clearAndShow(page);
        TestEnv::wait(page->load());
        const auto tables = [&] {
            return QList<QList<QStringList>>{env.sql(QStringLiteral("SELECT * FROM tbl_shift")),
                                             env.sql(QStringLiteral("SELECT * FROM tbl_journal"))};
        };
        const auto before = tables();
        page->setCashText(cash);
        page->setCardText(QStringLiteral("0"));
        page->denominations()->setText(0, notes);
        QVERIFY(!TestEnv::wait(page->doCount()));
        QCOMPARE(page->errorText(), message);
        QVERIFY(!page->counted());
        TestEnv::wait(page->doClose());
        QVERIFY(!page->askingWaiting() && !page->askingPassword() && !page->closed());
        QCOMPARE(tables(), before);
    }

    // The drawer counted by note and coin; with blindClose the expected
    // figures show only once counted.
    void blindCountByNoteAndCoin()
    {
        TestEnv env;
        openSession(env, 201);
        Installation installation = Installation::current();
        installation.blindClose = true;
        Installation::setCurrent(installation);
        QVERIFY(sellOffline(env));
        MyApp app;
        auto *page = new CloseShiftPage(app);
        app.stack().clearAndShow(page);
        TestEnv::wait(page->load());
        const auto labels = [page] {
            QStringList found;
            for (const ReportRow &row : page->countRows()->rows())
                found << row.label;
            return found;
        };
        QCOMPARE(labels(), (QStringList{"Cash", "Card"}));

        // 20.00 + 5.00 + 1.00 + 2 x 0.25 = 26.50, whatever the total field says.
        const QStringList values = page->denominations()->labels();
        page->denominations()->setText(int(values.indexOf(QStringLiteral("20.00"))), QStringLiteral("1"));
        page->denominations()->setText(int(values.indexOf(QStringLiteral("5.00"))), QStringLiteral("1"));
        page->denominations()->setText(int(values.indexOf(QStringLiteral("1.00"))), QStringLiteral("1"));
        page->denominations()->setText(int(values.indexOf(QStringLiteral("0.25"))), QStringLiteral(" 2 "));
        page->setCashText(QStringLiteral("999"));
        page->setCardText(QStringLiteral("0"));
        QVERIFY(TestEnv::wait(page->doCount()));
        QCOMPARE(
            labels(),
            (QStringList{"Cash", "Expected", "Counted", "Difference", "Card", "Expected", "Counted", "Difference"}));
        QCOMPARE(page->countRows()->rows().value(3).amount, QStringLiteral("0.00"));
        QVERIFY(!page->needsReason());
    }
};

QTEST_MAIN(TestTillScreens)
#include "tst_tillscreens.moc"

// The payment form: figures and texts step by step over the example cart,
// the entries per payment type, the customer and driver section, the
// delivery company selector, "Validate And Pay" with its eleven arguments,
// and the ways out of the screen.
#include "checkoutfixture.h"

#include "app/myapp.h"
#include "app/mytoast.h"
#include "model/orders/ordermodel.h"
#include "model/cart/cart.h"
#include "utils/numbertext.h"
#include "view/checkout/proceedorder.h"
#include "view/customers/createcustomer.h"
#include "view/customers/createdriver.h"
#include "view/pos/pospage.h"
#include "view/result/responsepage.h"

#include "utils/errors.h"

#include <QCoro/QCoroSignal>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Checkout;

namespace {

// What "Validate And Pay" handed to the placement, as text.
struct Placement
{
    // Holds the texts of the latest call only, since each call overwrites the list. The order is
    // that of argumentTexts, so index 4 is the discount and index 7 the payment type; tests that
    // read a single entry rely on these positions.
    QStringList args;
    int calls = 0;
    // Picks between a placed and a refused order. It is read after the delay and has no effect
    // when fail is set, because the exception is thrown first.
    bool answer = true;
    bool fail = false;
    // Milliseconds the placement stays pending. With 0 the coroutine finishes without suspending;
    // a positive value gives a test time to act on the form while the order is still under way.
    int delayMs = 0;
};

// One record for the whole process. recordPlacement is handed to the cart as a plain function
// pointer and can carry no state of its own, so the tests and the placement meet here. init()
// resets it, otherwise calls and fail would leak from one test or data row into the next.
Placement &placement()
{
    static Placement p;
    return p;
}

// Keeps a missing value apart from a zero: an empty optional gives "absent", while 0 gives a
// number. A plain double passed in would convert to the optional without complaint.
QString text(const std::optional<double> &value)
{
    return value ? NumberText::shortest(*value) : QStringLiteral("absent");
}

// Flattens the payment into eleven texts so that one QCOMPARE checks them all, order included.
// Doubles are written in shortest form, which keeps the last binary digit visible: a total of
// 23.849999999999998 does not pass for the rounded 23.85 that the screen shows.
QStringList argumentTexts(const PaymentDetails &p)
{
    return {p.cardAmount,
            p.cardNumber,
            p.cardType,
            p.cashAmount,
            NumberText::shortest(p.discount),
            text(p.discountedAmount),
            p.discountType,
            p.payType,
            NumberText::shortest(p.subtotal),
            text(p.total),
            text(p.totalTax)};
}

// Stands in for the real placement and has the signature the cart expects. The payment is taken by
// value, so it lives in the coroutine frame and does not depend on the caller's object once the
// coroutine suspends. The call is counted and recorded before any wait, so a test can see it while
// the placement is still pending.
QCoro::Task<PlacementResult> recordPlacement(PaymentDetails payment)
{
    Placement &p = placement();
    ++p.calls;
    p.args = argumentTexts(payment);
    if (p.delayMs > 0) {
        // The timer is a local of the coroutine and stays alive across the co_await. Waiting this
        // way returns control to the event loop, so the form and the test go on running; a
        // blocking sleep would freeze both and leave no pending state to look at.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(p.delayMs);
        co_await qCoro(&timer, &QTimer::timeout);
    }
    // Thrown inside the coroutine, so it reaches whoever awaits the task and not the code that
    // started it. This is the path on which the payment screen stays open, in contrast to a
    // refusal, which is a normal result and leads to the failure form.
    if (p.fail)
        throw TarvikError(QStringLiteral("connection dropped"));
    co_return PlacementResult{p.answer ? PlacementOutcome::Placed : PlacementOutcome::Refused, {}};
}

// A selling screen with the payment screen open on top of it, loaded, over
// the example cart (the backend knows customers, drivers and companies).
struct PaymentScreen
{
    // Members are built in this order and destroyed in reverse, so the environment with its fake
    // backend exists before the app and outlives it. Swapping the two would let the app run its
    // constructor or destructor without the environment.
    TestEnv env;
    MyApp app;
    // Both pointers are set in the constructor and not deleted by this struct. The form belongs to
    // the screen it was taken from.
    ProceedOrder *screen = nullptr;
    Portrait *form = nullptr;

    // The order matters: the backend answers, the cart rows and the recording placement are all in
    // place before the payment screen is pushed, because opening the form loads the lists and
    // works out the figures. On return the stack holds two screens, the selling screen below and
    // the payment screen on top.
    explicit PaymentScreen(bool withCart = true)
    {
        openSession(env);
        // Two customers share the number 0501 on purpose, to show which one a lookup picks.
        env.backend().onJson(
            QStringLiteral("GET"), kCustomers, 200,
            nlohmann::ordered_json::array(
                {{{"id", 1}, {"name", "Mona"}, {"mobile_no", "0501"}, {"address", "Street 1"}, {"landmark", "Mall"}},
                 {{"id", 2}, {"name", "Other Mona"}, {"mobile_no", "0501"}, {"address", "B"}, {"landmark", "C"}},
                 {{"id", 3}, {"name", "Sami"}, {"mobile_no", "0777"}, {"address", ""}, {"landmark", ""}}}));
        env.backend().onJson(
            QStringLiteral("GET"), kDrivers, 200,
            nlohmann::ordered_json::array(
                {{{"id", 5}, {"name", "Driver Dan"}, {"mobile_no", "0900"}, {"delivery_company", 4}}}));
        env.backend().onJson(
            QStringLiteral("GET"), kCompanies, 200,
            nlohmann::ordered_json::array({{{"id", 4}, {"name", "Fast"}}, {{"id", 6}, {"name", "Slow"}}}));
        if (withCart)
            addExampleCart();
        // Only the place function is filled in; the rest keeps its defaults. Tests that want the
        // real placement undo this later by setting an empty Cart::Placement.
        Cart::Placement recorded;
        recorded.place = &recordPlacement;
        app.cart().setPlacement(recorded);
        app.stack().push(new POSPage(app));
        screen = new ProceedOrder(app);
        form = screen->form();
        app.stack().push(screen);
        // start() opens the form on the next turn of the event loop; this
        // waits for an opening of its own, which loads the same values.
        TestEnv::wait(form->opening());
    }

    // Enters a discount and waits until the figures have been recomputed. Setting the text alone
    // is not enough for a test that checks the totals next, as the recompute is a task that has to
    // run to its end. The unit, percent or amount, is whatever changeDis chose before.
    void discount(const QString &text)
    {
        form->setDiscountText(text);
        TestEnv::wait(form->recompute(text));
    }
};

// One row of walkThrough: an action and the seven texts expected after it. The texts follow the
// order of the initialisers in the table, and being all QString they can be swapped without a
// compile error, so a new row needs care.
struct Step
{
    const char *what;
    std::function<void(PaymentScreen &)> act;
    QString due, subtotal, discountLine, tax, change, cash, card;
};

} // namespace

class TestPaymentForm : public QObject
{
    Q_OBJECT

private slots:
    void init() { placement() = Placement{}; }

    void openingStartsAfresh()
    {
        // The form is checked without any input, so these are the values every other test starts
        // from: type 1 is Cash, discount type 0 is percent, card type 0 is Master.
        PaymentScreen c;
        Portrait &f = *c.form;
        QCOMPARE(f.paymentType(), 1);
        QCOMPARE(f.orderType(), 1);
        QCOMPARE(f.discountType(), 0);
        QCOMPARE(f.cardType(), 0);
        QCOMPARE(f.deliveryCompanyId(), 0);
        QCOMPARE(f.cardNumberMissing(), false);
        // The example cart gives 25.5 before tax and 1.0 tax, hence 26.5 in total. QCOMPARE on
        // doubles allows a tiny relative difference, which is why tests that care about the exact
        // digits compare texts instead.
        QCOMPARE(f.subtotal(), 25.5);
        QCOMPARE(f.total(), 26.5);
        QCOMPARE(f.totalTax(), 1.0);
        QCOMPARE(f.discountAmount(), 0.0);
        QCOMPARE(f.cardAmount(), 0.0);
        QCOMPARE(f.discountText(), QStringLiteral("0"));
        QCOMPARE(f.payButtonText(), QStringLiteral("Validate And Pay 26.50 AED"));
        QCOMPARE(f.customers().size(), 3);
        QCOMPARE(f.drivers().size(), 1);
    }

    // The edge cases of the form, one step after the other, with every text
    // the cashier sees after each step.
    void walkThrough()
    {
        const QList<Step> steps = {
            {"opened", [](PaymentScreen &) {}, "26.50 AED", "25.5 AED", "0%", "1.00 AED", "0.00 AED", "26.50", ""},
            {"discount 10 %", [](PaymentScreen &c) { c.discount("10"); }, "23.85 AED", "25.5 AED", "10%", "0.90 AED",
             "0.00 AED", "23.85", ""},
            {"choose Discount AED: unit at once, figures stay", [](PaymentScreen &c) { c.form->changeDis(1); },
             "23.85 AED", "25.5 AED", "10AED", "0.90 AED", "0.00 AED", "23.85", ""},
            {"tap the selector label: recompute as amount",
             [](PaymentScreen &c) { TestEnv::wait(c.form->recompute(c.form->discountText())); }, "16.11 AED",
             "25.5 AED", "10AED", "0.61 AED", "0.00 AED", "16.11", ""},
            {"back to percent, recompute",
             [](PaymentScreen &c) {
                 c.form->changeDis(0);
                 c.discount("10");
             },
             "23.85 AED", "25.5 AED", "10%", "0.90 AED", "0.00 AED", "23.85", ""},
            {"cash 50 confirmed", [](PaymentScreen &c) { c.form->confirmCash("50"); }, "23.85 AED", "25.5 AED", "10%",
             "0.90 AED", "26.15 AED", "50", ""},
            {"cash 20 confirmed: total in shortest form, change kept",
             [](PaymentScreen &c) { c.form->confirmCash("20"); }, "23.85 AED", "25.5 AED", "10%", "0.90 AED",
             "26.15 AED", "23.849999999999998", ""},
            {"Cash & card tile: cash does not exceed, change 0", [](PaymentScreen &c) { c.form->choosePaymentType(3); },
             "23.85 AED", "25.5 AED", "10%", "0.90 AED", "0.00 AED", "23.849999999999998", ""},
            {"cash 10 confirmed under Cash & card", [](PaymentScreen &c) { c.form->confirmCash("10"); }, "23.85 AED",
             "25.5 AED", "10%", "0.90 AED", "0.00 AED", "10", "13.849999999999998"},
            {"Card tile", [](PaymentScreen &c) { c.form->choosePaymentType(2); }, "23.85 AED", "25.5 AED", "10%",
             "0.90 AED", "0.00 AED", "10", "23.849999999999998"},
            {"Cash & card tile with 30 cash: cash cut to the total, card 0.0",
             [](PaymentScreen &c) {
                 c.form->setCashText("30");
                 c.form->choosePaymentType(3);
             },
             "23.85 AED", "25.5 AED", "10%", "0.90 AED", "0.00 AED", "23.849999999999998", "0.0"},
            {"emptied cash field: the tile records the type only",
             [](PaymentScreen &c) {
                 c.form->choosePaymentType(1);
                 c.form->confirmCash("40");
                 c.form->setCashText("");
                 c.form->choosePaymentType(3);
             },
             "23.85 AED", "25.5 AED", "10%", "0.90 AED", "16.15 AED", "", "0.0"},
            {"discount text not a number counts as 0, shown as typed", [](PaymentScreen &c) { c.discount("abc"); },
             "26.50 AED", "25.5 AED", "abc%", "1.00 AED", "0.00 AED", "26.50", "0.0"},
            {"discount above 100 % is refused: the figures stay", [](PaymentScreen &c) { c.discount("150"); },
             "26.50 AED", "25.5 AED", "150%", "1.00 AED", "0.00 AED", "26.50", "0.0"},
            // A total on a half cent (19.875, shown as 19.88): the change is
            // counted from the amount shown, so due and change make the cash.
            {"Cash, discount 25 %: a total on a half cent, no change",
             [](PaymentScreen &c) {
                 c.form->choosePaymentType(1);
                 c.discount("25");
             },
             "19.88 AED", "25.5 AED", "25%", "0.75 AED", "0.00 AED", "19.88", "0.0"},
            {"cash 50 confirmed: due and change make the cash", [](PaymentScreen &c) { c.form->confirmCash("50"); },
             "19.88 AED", "25.5 AED", "25%", "0.75 AED", "30.12 AED", "50", "0.0"},
        };
        PaymentScreen c;
        for (const Step &step : steps) {
            step.act(c);
            const Portrait &f = *c.form;
            const QString at = QString::fromLatin1(step.what);
            QVERIFY2(f.amountDueText() == step.due, qPrintable(at + QStringLiteral(": due ") + f.amountDueText()));
            QVERIFY2(f.payButtonText() == QStringLiteral("Validate And Pay ") + step.due, qPrintable(at));
            QVERIFY2(f.subtotalText() == step.subtotal,
                     qPrintable(at + QStringLiteral(": subtotal ") + f.subtotalText()));
            QVERIFY2(f.discountLineText() == step.discountLine,
                     qPrintable(at + QStringLiteral(": discount ") + f.discountLineText()));
            QVERIFY2(f.totalTaxText() == step.tax, qPrintable(at + QStringLiteral(": tax ") + f.totalTaxText()));
            QVERIFY2(f.changeText() == step.change, qPrintable(at + QStringLiteral(": change ") + f.changeText()));
            QVERIFY2(f.cashText() == step.cash, qPrintable(at + QStringLiteral(": cash ") + f.cashText()));
            QVERIFY2(f.cardAmountText() == step.card, qPrintable(at + QStringLiteral(": card ") + f.cardAmountText()));
        }
    }

    // Type 4 is the mixed case: it offers the card number field but neither card amount nor card
    // type, and it alone shows the company selector.
    void entriesPerPaymentType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("cardNumber");
        QTest::addColumn<bool>("cardType");
        QTest::addColumn<bool>("delivery");
        QTest::newRow("Cash") << 1 << true << false << false << false << false;
        QTest::newRow("Card") << 2 << false << true << true << true << false;
        QTest::newRow("Cash & card") << 3 << true << true << true << true << false;
        QTest::newRow("Delivery company") << 4 << false << false << true << false << true;
    }
    void entriesPerPaymentType()
    {
        QFETCH(int, type);
        QFETCH(bool, cash);
        QFETCH(bool, card);
        QFETCH(bool, cardNumber);
        QFETCH(bool, cardType);
        QFETCH(bool, delivery);
        PaymentScreen c;
        c.form->choosePaymentType(type);
        QCOMPARE(c.form->showCash(), cash);
        QCOMPARE(c.form->showCardAmount(), card);
        QCOMPARE(c.form->showCardNumber(), cardNumber);
        QCOMPARE(c.form->showCardType(), cardType);
        QCOMPARE(c.form->showDeliverySelector(), delivery);
        // No warning appears just because a card number field is empty; it takes an attempt to pay
        // first, as cardNumberWarning shows.
        QCOMPARE(c.form->showCardWarning(), false);
        QCOMPARE(c.form->showCustomerSection(), false);
        // The customer section depends on the order type and not on the payment type: it shows for
        // 2 and is hidden for 1, the starting value, and for 3. Going on to 3 proves that it also
        // disappears again.
        c.form->chooseOrderType(2);
        QCOMPARE(c.form->showCustomerSection(), true);
        c.form->chooseOrderType(3);
        QCOMPARE(c.form->showCustomerSection(), false);
    }

    void customerAndDriverSection()
    {
        PaymentScreen c;
        Portrait &f = *c.form;
        QCOMPARE(f.customerButtonText(), QStringLiteral("Add Customer"));
        // The lookup follows the text at once, against the list loaded at opening; nothing has to
        // be awaited here.
        f.setContactText(QStringLiteral("0501"));
        QVERIFY(f.customerFound());
        // Two customers share the number: the first in the backend's order.
        QCOMPARE(f.customerTitle(), QStringLiteral("Name: Mona"));
        QCOMPARE(f.customerSubtitle(), QStringLiteral("Address: Street 1\n Landmark: Mall"));
        QCOMPARE(f.customerButtonText(), QStringLiteral("Update Customer"));
        // For a known number the customer screen opens filled with all four values of the match.
        // For an unknown one, further down, it receives just the typed number, blank included, so
        // the entry need not be repeated.
        f.openCustomer();
        auto *customer = c.app.stack().topAs<CreateCustomer>();
        QVERIFY(customer);
        QCOMPARE(customer->mobileNo(), QStringLiteral("0501"));
        QCOMPARE(customer->name(), QStringLiteral("Mona"));
        QCOMPARE(customer->address(), QStringLiteral("Street 1"));
        QCOMPARE(customer->landmark(), QStringLiteral("Mall"));
        // Closing brings the payment screen back to the top, so the next openCustomer() starts
        // from the same place.
        c.app.stack().close();

        // The comparison is exact: a trailing blank matches nobody.
        f.setContactText(QStringLiteral("0501 "));
        QVERIFY(!f.customerFound());
        QCOMPARE(f.customerTitle(), QString());
        QCOMPARE(f.customerButtonText(), QStringLiteral("Add Customer"));
        f.openCustomer();
        customer = c.app.stack().topAs<CreateCustomer>();
        QCOMPARE(customer->mobileNo(), QStringLiteral("0501 "));
        QCOMPARE(customer->name(), QString());
        c.app.stack().close();

        QCOMPARE(f.driverButtonText(), QStringLiteral("Add Delivery"));
        f.setDriverText(QStringLiteral("0900"));
        QCOMPARE(f.driverTitle(), QStringLiteral("Name: Driver Dan"));
        QCOMPARE(f.driverButtonText(), QStringLiteral("Update Delivery"));
        f.openDriver();
        auto *driver = c.app.stack().topAs<CreateDriver>();
        QVERIFY(driver);
        QCOMPARE(driver->mobileNo(), QStringLiteral("0900"));
        QCOMPARE(driver->name(), QStringLiteral("Driver Dan"));
    }

    // Covers two ways a list can fail: the customers request answers 500, while the drivers answer
    // arrives with 200 but carries a text where the id should be a number. Both end as empty
    // lists, and the amount due is still worked out, so a failed list does not stop the form from
    // opening.
    void failedListsStayEmpty()
    {
        // The environment is set up by hand because PaymentScreen registers working answers for
        // these lists before it opens the form.
        TestEnv env;
        env.storeCompany();
        env.backend().on(QStringLiteral("GET"), kCustomers, 500, "{}");
        env.backend().onJson(QStringLiteral("GET"), kDrivers, 200,
                             nlohmann::ordered_json::array(
                                 {{{"id", "five"}, {"name", "x"}, {"mobile_no", "1"}, {"delivery_company", 4}}}));
        addExampleCart();
        MyApp app;
        auto *screen = new ProceedOrder(app);
        app.stack().push(screen);
        TestEnv::wait(screen->form()->opening());
        QVERIFY(screen->form()->customers().isEmpty());
        QVERIFY(screen->form()->drivers().isEmpty());
        QCOMPARE(screen->form()->amountDueText(), QStringLiteral("26.50 AED"));
    }

    // The id is 0 whenever no company can be chosen, be it an empty list, a failed request or a
    // malformed entry. The state text is what tells an empty list from an error.
    void deliveryCompanySelector_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("count");
        QTest::newRow("two companies, first counts as chosen")
            << 200 << QByteArray(R"([{"id":7,"name":"Fast"},{"id":9,"name":"Slow"}])") << "ready" << 7 << 2;
        QTest::newRow("empty list") << 200 << QByteArray("[]") << "empty" << 0 << 0;
        QTest::newRow("failed request") << 500 << QByteArray("{}") << "error" << 0 << 0;
        QTest::newRow("wrong kind") << 200 << QByteArray(R"([{"id":"7","name":"Fast"}])") << "error" << 0 << 0;
    }
    void deliveryCompanySelector()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, state);
        QFETCH(int, id);
        QFETCH(int, count);
        PaymentScreen c;
        // Replaces the companies answer set up by PaymentScreen after the form has opened. The new
        // answer still takes effect because the request goes out when type 4 is chosen; until then
        // the state remains "loading".
        c.env.backend().on(QStringLiteral("GET"), kCompanies, status, body);
        QCOMPARE(c.form->companiesState(), QStringLiteral("loading"));
        c.form->choosePaymentType(4);
        // choosePaymentType only starts the request, so the state is polled while the event loop
        // runs. The id and the count are settled once the state has changed and can be compared
        // directly.
        QTRY_COMPARE(c.form->companiesState(), state);
        QCOMPARE(c.form->deliveryCompanyId(), id);
        QCOMPARE(c.form->companies().size(), count);
        // The first row starts with company 7, the first of the list, so changing to 9 shows a
        // real change. With no companies there is nothing to choose.
        if (count) {
            c.form->changeDelivery(9);
            QCOMPARE(c.form->deliveryCompanyId(), 9);
        }
    }

    // "Validate And Pay": the eleven arguments, in order.
    void payArguments_data()
    {
        // clang-format off
        QTest::addColumn<std::function<void(Portrait &)>>("entries");
        // Each row starts after a discount of 10 %, so the cash field already holds 23.85. That
        // text is what the Card and Delivery company rows send as cash amount, as they leave the
        // field alone.
        QTest::addColumn<QStringList>("args");
        const QString total = QStringLiteral("23.849999999999998");
        QTest::newRow("Cash below the total: cash becomes the total")
            << std::function<void(Portrait &)>([](Portrait &f) { f.setCashText("20"); })
            << QStringList{"0.0", "", "Master", total, "10.0", "2.55", "DISCOUNT_BY_PERCENTAGE", "Cash", "25.5", total, "0.9"};
        QTest::newRow("Cash above the total: sent as typed")
            << std::function<void(Portrait &)>([](Portrait &f) { f.setCashText("50"); })
            << QStringList{"0.0", "", "Master", "50", "10.0", "2.55", "DISCOUNT_BY_PERCENTAGE", "Cash", "25.5", total, "0.9"};
        QTest::newRow("Card: the total as card amount, Visa")
            << std::function<void(Portrait &)>([](Portrait &f) {
                   f.choosePaymentType(2);
                   f.changeCard(1);
                   f.setCardNumberText("4111");
               })
            << QStringList{total, "4111", "Visa", "23.85", "10.0", "2.55", "DISCOUNT_BY_PERCENTAGE", "Card", "25.5", total, "0.9"};
        // Neither value is confirmed before paying, so pay() does the split itself:
        // 23.849999999999998 - 10 gives 13.849999999999998 for the card.
        QTest::newRow("Cash & card: the rest on the card")
            << std::function<void(Portrait &)>([](Portrait &f) {
                   f.choosePaymentType(3);
                   f.setCashText("10");
                   f.setCardNumberText("55");
               })
            << QStringList{"13.849999999999998", "55", "Master", "10", "10.0", "2.55", "DISCOUNT_BY_PERCENTAGE",
                           "Cash & card", "25.5", total, "0.9"};
        QTest::newRow("Delivery company, Discount AED selected")
            << std::function<void(Portrait &)>([](Portrait &f) {
                   f.choosePaymentType(4);
                   f.changeDis(1);
               })
            << QStringList{"0.0", "", "Master", "23.85", "10.0", "2.55", "DISCOUNT_BY_AMOUNT", "Delivery company", "25.5",
                           total, "0.9"};
        // clang-format on
    }
    void payArguments()
    {
        QFETCH(std::function<void(Portrait &)>, entries);
        QFETCH(QStringList, args);
        PaymentScreen c;
        // The discount is applied before the row's entries run, since an accepted recompute
        // refills the cash field and would wipe out a typed cash amount.
        c.discount("10");
        entries(*c.form);
        TestEnv::wait(c.form->pay());
        QCOMPARE(placement().calls, 1);
        QCOMPARE(placement().args, args);
        auto *result = c.app.stack().topAs<ResponsePage>();
        QVERIFY(result);
        QVERIFY(result->success());
        QCOMPARE(c.app.stack().depth(), 2); // the payment screen was replaced
    }

    // The missing number is noticed by pay(), which sets a flag and places nothing. The flag
    // outlives a change of payment type; whether the warning is visible depends on flag and type
    // together, so it hides under Cash and returns under Cash & card. A later payment with a
    // number clears it.
    void cardNumberWarning()
    {
        PaymentScreen c;
        c.form->choosePaymentType(2);
        TestEnv::wait(c.form->pay());
        QCOMPARE(placement().calls, 0);
        QVERIFY(c.form->cardNumberMissing());
        QVERIFY(c.form->showCardWarning());
        c.form->choosePaymentType(1);
        QVERIFY(!c.form->showCardWarning()); // never under Cash
        c.form->choosePaymentType(3);
        QVERIFY(c.form->showCardWarning());
        c.form->setCardNumberText(QStringLiteral("1"));
        TestEnv::wait(c.form->pay());
        QCOMPARE(placement().calls, 1);
        QVERIFY(!c.form->cardNumberMissing());
    }

    // A flag left by a card payment does not keep a delivery company
    // payment from being placed.
    void staleCardFlagNeverBlocksDeliveryCompany()
    {
        PaymentScreen c;
        c.form->choosePaymentType(2);
        // This refused payment sets the flag; no number is entered afterwards, so the second pay()
        // goes through with the flag's cause still present.
        TestEnv::wait(c.form->pay());
        QVERIFY(c.form->cardNumberMissing());
        c.form->choosePaymentType(4);
        QVERIFY(!c.form->showCardWarning());
        TestEnv::wait(c.form->pay());
        QCOMPARE(placement().calls, 1);
        QCOMPARE(placement().args.value(7), QStringLiteral("Delivery company"));
    }

    void invalidTextsSendNothing_data()
    {
        // clang-format off
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("discount");
        QTest::newRow("emptied discount") << 1 << "30" << "";
        QTest::newRow("cash not a number") << 1 << "x" << "0";
        QTest::newRow("cash & card, cash emptied") << 3 << "" << "0";
        // clang-format on
    }
    void invalidTextsSendNothing()
    {
        QFETCH(int, type);
        QFETCH(QString, cash);
        QFETCH(QString, discount);
        PaymentScreen c;
        c.form->choosePaymentType(type);
        // With a card number in place, the missing number cannot be the reason why the Cash & card
        // row sends nothing. In the same way each row has just one unusable text, so the refusal
        // can be traced to it.
        c.form->setCardNumberText(QStringLiteral("1"));
        c.form->setCashText(cash);
        c.form->setDiscountText(discount);
        TestEnv::wait(c.form->pay());
        QCOMPARE(placement().calls, 0);
        QVERIFY(c.app.stack().topAs<ProceedOrder>());
    }

    // No spelling of a value that is not a finite number counts as an
    // amount: as a discount it counts as 0 in the figures and sends nothing;
    // as cash the handler changes nothing and nothing is sent.
    void nonFiniteAmountsAreNoNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Six spellings for each of two fields give twelve rows. "1e999" looks like an ordinary
        // number but is beyond the range of a double, so it has to be refused along with the named
        // values.
        for (const char *field : {"discount", "cash"}) {
            for (const char *text : {"NaN", "nan", "Infinity", "-Infinity", "inf", "1e999"})
                QTest::addRow("%s %s", field, text) << QString::fromLatin1(field) << QString::fromLatin1(text);
        }
    }
    void nonFiniteAmountsAreNoNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        PaymentScreen c;
        Portrait &f = *c.form;
        if (field == u"discount") {
            c.discount(text);
        } else {
            f.confirmCash(text);
            QCOMPARE(f.changeText(), QStringLiteral("0.00 AED"));
        }
        QCOMPARE(f.amountDueText(), QStringLiteral("26.50 AED"));
        QCOMPARE(f.totalTaxText(), QStringLiteral("1.00 AED"));
        // The text is still in its field, so pay() has to judge it once more: the discount counted
        // as 0 in the figures, yet it is not sent as 0.
        TestEnv::wait(f.pay());
        QCOMPARE(placement().calls, 0);
        QVERIFY(c.app.stack().topAs<ProceedOrder>());
    }

    // A percentage outside 0-100 and an amount outside 0 to the subtotal
    // (25.5) are refused: the figures stay and "Validate And Pay" sends
    // nothing; the bounds themselves are accepted.
    void discountRange_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("refusal");
        const QString percent = QStringLiteral("The discount must be between 0 and 100 %");
        const QString amount = QStringLiteral("The discount must be between 0 and the subtotal");
        QTest::newRow("0 %") << 0 << "0" << "";
        QTest::newRow("100 %") << 0 << "100" << "";
        QTest::newRow("100.01 %") << 0 << "100.01" << percent;
        QTest::newRow("-5 %") << 0 << "-5" << percent;
        QTest::newRow("the subtotal as amount") << 1 << "25.5" << "";
        QTest::newRow("above the subtotal") << 1 << "25.51" << amount;
        QTest::newRow("negative amount") << 1 << "-1" << amount;
        // clang-format on
    }
    void discountRange()
    {
        QFETCH(int, kind);
        QFETCH(QString, discount);
        QFETCH(QString, refusal);
        PaymentScreen c;
        Portrait &f = *c.form;
        // Set before the discount, because the unit decides which range applies: 100 is valid as a
        // percentage but would exceed the subtotal of 25.5 as an amount.
        f.changeDis(kind);
        // The toast object is shared by the whole process, so messages from earlier rows would
        // otherwise show up in the exact comparison below.
        MyToast::instance()->clearHistory();
        c.discount(discount);
        if (refusal.isEmpty()) {
            TestEnv::wait(f.pay());
            QCOMPARE(placement().calls, 1);
            // The expected text is built from the row's own input, parsed and written in shortest
            // form, because a discount typed as "10" is sent as "10.0".
            QCOMPARE(placement().args.value(4), NumberText::shortest(NumberText::parseDouble(discount)));
            QVERIFY(c.app.stack().topAs<ResponsePage>());
            return;
        }
        QCOMPARE(f.amountDueText(), QStringLiteral("26.50 AED"));
        QCOMPARE(f.cashText(), QStringLiteral("26.50"));
        // Exactly one message so far, from the recompute. The pay() that follows refuses on its
        // own account, and the last message must again be the same text.
        QCOMPARE(MyToast::instance()->history(), QStringList{refusal});
        TestEnv::wait(f.pay());
        QCOMPARE(placement().calls, 0);
        QVERIFY(c.app.stack().topAs<ProceedOrder>());
        QCOMPARE(MyToast::instance()->history().last(), refusal);
    }

    // While the cart is being placed, "Back", the system back action and
    // "cancel" do nothing, and the cart cannot be placed a second time, from
    // this or any other payment screen.
    void placementHoldsTheCart()
    {
        PaymentScreen c;
        // Must be set before paying, as the placement reads it when it starts. All checks up to
        // the second close() have to run within this second, while the first order is still
        // pending.
        placement().delayMs = 1000;
        // Called without waiting for the outcome, unlike pay(), which the tests await. The form
        // must count as placing as soon as the call returns.
        c.form->validateAndPay();
        QVERIFY(c.form->placing());
        QVERIFY(c.form->locked());
        c.screen->goBack();
        c.app.stack().back();
        c.screen->cancel();
        TestEnv::wait(c.screen->runCancel());
        QCOMPARE(c.app.stack().top(), c.screen);
        QCOMPARE(cartRows(c.env), 2);

        // The new form reports placing though nothing was pressed on it, which shows that the
        // state belongs to the cart they share. Its pay() returns without placing; calling the
        // cart directly throws, so the guard holds below the form as well.
        auto *second = new ProceedOrder(c.app);
        c.app.stack().push(second);
        QVERIFY(second->form()->placing());
        TestEnv::wait(second->form()->pay());
        // The second screen is taken away so that the first one is on top again when its order
        // comes through and the result screen replaces it.
        c.app.stack().close();
        QVERIFY_THROWS_EXCEPTION(TarvikError, TestEnv::wait(c.app.cart().place(PaymentDetails{})));

        QTRY_VERIFY(c.app.stack().topAs<ResponsePage>());
        QCOMPARE(placement().calls, 1);
        QVERIFY(!c.app.cart().isPlacing());
    }

    // An order without an answer (none came, or a server error): the form
    // says so, holds the cart and the payment details, asks before "Back"
    // leaves it, and settles it by sending the same bytes under the same key
    // again, or by queueing them under that key.
    void unknownOutcome_data()
    {
        QTest::addColumn<bool>("noAnswer");
        QTest::addColumn<bool>("retry");
        QTest::newRow("server error, Retry") << false << true;
        QTest::newRow("server error, Queue Order") << false << false;
        QTest::newRow("no answer, Retry") << true << true;
        QTest::newRow("no answer, Queue Order") << true << false;
    }
    void unknownOutcome()
    {
        QFETCH(bool, noAnswer);
        QFETCH(bool, retry);
        PaymentScreen c;
        c.app.cart().setPlacement({}); // placed for real, against the fake backend
        FakeBackend &backend = c.env.backend();
        if (noAnswer) {
            c.env.setTimeouts(5000, 300);
            FakeResponse stalled;
            stalled.stall = FakeResponse::Stall::Answer;
            backend.on(QStringLiteral("POST"), kOrders, stalled);
        } else {
            backend.onJson(QStringLiteral("POST"), kOrders, 503, {{"detail", "busy"}});
        }
        MyToast::instance()->clearHistory();
        TestEnv::wait(c.form->pay());

        Portrait &f = *c.form;
        QCOMPARE(c.app.stack().top(), c.screen);
        QVERIFY(f.unresolved());
        QVERIFY(f.locked());
        QVERIFY(!f.placing());
        QCOMPARE(f.unresolvedText(), QStringLiteral("No answer from the backend: the order may not have been placed"));
        QCOMPARE(MyToast::instance()->history(), noAnswer ? QStringList{} : QStringList{"Order Creation fail"});
        const QList<RecordedRequest> first = backend.requests(QStringLiteral("POST"), kOrders);
        QCOMPARE(first.size(), 1);
        const QString key = first[0].header(QStringLiteral("Idempotency-Key"));
        QVERIFY(!key.isEmpty());

        // Nothing of the order can change meanwhile.
        f.setDiscountText(QStringLiteral("10"));
        f.manageTotalData(QStringLiteral("10"));
        f.choosePaymentType(2);
        f.confirmCash(QStringLiteral("100"));
        QCOMPARE(f.discountText(), QStringLiteral("0"));
        QCOMPARE(f.paymentType(), 1);
        QCOMPARE(f.cashText(), QStringLiteral("26.50"));
        TestEnv::wait(c.app.cart().addToCart(c.app.cart().lines().value(0)));
        TestEnv::wait(c.screen->runCancel());
        QCOMPARE(cartRows(c.env), 2);
        TestEnv::wait(f.pay());
        QCOMPARE(backend.requests(QStringLiteral("POST"), kOrders).size(), 1);

        backend.onJson(QStringLiteral("POST"), kOrders, 201, {{"ok", true}});
        if (retry) {
            TestEnv::wait(f.retry());
            const QList<RecordedRequest> posts = backend.requests(QStringLiteral("POST"), kOrders);
            QCOMPARE(posts.size(), 2);
            QCOMPARE(posts[1].body, first[0].body);
            QCOMPARE(posts[1].header(QStringLiteral("Idempotency-Key")), key);
            QVERIFY(MyToast::instance()->history().contains(QStringLiteral("Order Created Successfully")));
        } else {
            TestEnv::wait(f.queue());
            QCOMPARE(backend.requests(QStringLiteral("POST"), kOrders).size(), 1);
            QCOMPARE(c.env.queuedKeys(), QStringList{queueKeyOf(first[0])});
            const auto stored = TestEnv::wait(OrderModel::getData(queueKeyOf(first[0])));
            QVERIFY(stored.has_value());
            QCOMPARE(JsonUtil::dump(*stored), first[0].body);
        }
        auto *result = c.app.stack().topAs<ResponsePage>();
        QVERIFY(result);
        QVERIFY(result->success());
        QCOMPARE(cartRows(c.env), 0);
        QVERIFY(!c.app.cart().isLocked());
    }

    // An order without an answer is kept with the order in the database
    // from before its POST leaves: "Back", a logout or a restart (a crash
    // alike) leave the cart locked, its payment details as they were sent,
    // until the cashier settles it on the payment screen: "Retry" (the same
    // bytes under the same key), "Queue Order", or "Not placed: sell again"
    // after its question (the cart free again, and paid again unchanged the
    // order still carries its key).
    void unknownOutcomeIsKept_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("settle");
        // clang-format off
        QTest::newRow("Back, then Retry") << "back" << "retry";
        QTest::newRow("logout, then Queue Order") << "logout" << "queue";
        QTest::newRow("restart, then Retry") << "restart" << "retry";
        QTest::newRow("restart, then Not placed") << "restart" << "not placed";
        // clang-format on
    }
    void unknownOutcomeIsKept()
    {
        QFETCH(QString, way);
        QFETCH(QString, settle);
        TestEnv env;
        openSession(env);
        FakeBackend &backend = env.backend();
        backend.honourIdempotencyKeys(kOrders);
        env.setTimeouts(5000, 300);
        FakeResponse stalled;
        stalled.stall = FakeResponse::Stall::Answer;
        backend.on(QStringLiteral("POST"), kOrders, stalled);
        addExampleCart();
        const auto unresolvedRows = [&env] {
            const auto rows =
                env.sql(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tbl_unresolved'"));
            if (rows.value(0).value(0).toInt() == 0)
                return 0;
            return env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_unresolved")).value(0).value(0).toInt();
        };

        auto app = std::make_unique<MyApp>();
        const auto openPayment = [&app] {
            auto *payment = new ProceedOrder(*app);
            app->stack().push(payment);
            TestEnv::wait(payment->form()->opening());
            return payment;
        };
        app->stack().push(new POSPage(*app));
        ProceedOrder *screen = openPayment();
        screen->form()->confirmCash(QStringLiteral("50"));
        screen->form()->validateAndPay();
        // While the POST is under way the order is already kept as one
        // without an answer: a crash now would find it at the next start.
        QTRY_COMPARE(backend.count(QStringLiteral("POST"), kOrders), 1);
        QCOMPARE(unresolvedRows(), 1);
        QTRY_VERIFY(screen->form()->unresolved());
        const RecordedRequest first = backend.requests(QStringLiteral("POST"), kOrders).constFirst();

        if (way == u"back") {
            screen->goBack();
            QCOMPARE(app->stack().depth(), 1);
            QVERIFY(app->stack().topAs<POSPage>());
        } else if (way == u"logout") {
            app->restart();
            app->stack().clearAndShow(new POSPage(*app));
        } else {
            app.reset();
            DatabaseHelper::instance().closeForTesting();
            app = std::make_unique<MyApp>();
            app->stack().push(new POSPage(*app));
        }
        Cart &cart = app->cart();
        TestEnv::wait(cart.getCart());
        QVERIFY(cart.isUnresolved());
        QCOMPARE(cart.lineCount(), 2);
        const qsizetype toastsBefore = env.toasts().size();
        TestEnv::wait(cart.addToCart(cart.lines().value(0)));
        TestEnv::wait(cart.emptyCart());
        QCOMPARE(cartRows(env), 2);
        QCOMPARE(env.toasts().mid(toastsBefore).value(0),
                 QStringLiteral("This cart's order got no answer: settle it on the payment screen"));

        // The payment screen shows the order as it was sent, and keeps it.
        screen = openPayment();
        Portrait &form = *screen->form();
        QVERIFY(form.unresolved());
        QCOMPARE(form.cashText(), QStringLiteral("50"));
        QCOMPARE(form.amountDueText(), QStringLiteral("26.50 AED"));
        form.confirmCash(QStringLiteral("70"));
        form.choosePaymentType(2);
        QCOMPARE(form.cashText(), QStringLiteral("50"));
        QCOMPARE(form.paymentType(), 1);
        QCOMPARE(unresolvedRows(), 1);

        backend.onJson(QStringLiteral("POST"), kOrders, 201, {{"ok", true}});
        if (settle == u"retry") {
            TestEnv::wait(form.retry());
        } else if (settle == u"queue") {
            TestEnv::wait(form.queue());
            QCOMPARE(env.queuedKeys(), QStringList{queueKeyOf(first)});
            TestEnv::wait(OrderModel::fetchDataBG());
        } else {
            screen->notPlaced();
            QVERIFY(screen->isConfirmingNotPlaced());
            QCOMPARE(unresolvedRows(), 1);
            screen->sellAgain();
            QTRY_VERIFY(!cart.isLocked());
            QCOMPARE(unresolvedRows(), 0);
            QCOMPARE(cart.lineCount(), 2);
            QCOMPARE(form.cashText(), QStringLiteral("50"));
            TestEnv::wait(form.pay());
        }
        const QList<RecordedRequest> posts = backend.requests(QStringLiteral("POST"), kOrders);
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[1].body, first.body);
        QCOMPARE(posts[1].header(QStringLiteral("Idempotency-Key")), first.header(QStringLiteral("Idempotency-Key")));
        QCOMPARE(backend.created(kOrders).size(), 1);
        QCOMPARE(cartRows(env), 0);
        QCOMPARE(unresolvedRows(), 0);
        QVERIFY(!cart.isLocked());
        if (settle != u"queue") {
            auto *result = app->stack().topAs<ResponsePage>();
            QVERIFY(result);
            QVERIFY(result->success());
        }
    }

    void pressesWhilePlacingAreIgnored()
    {
        PaymentScreen c;
        placement().delayMs = 150;
        // The first press sets the placing state before it returns, so the next two meet it right
        // away. The test then waits for the result screen, so an extra placement would have been
        // counted by the check at the end.
        c.form->validateAndPay();
        QVERIFY(c.form->placing());
        c.form->validateAndPay();
        c.form->validateAndPay();
        QTRY_VERIFY(c.app.stack().topAs<ResponsePage>());
        QCOMPARE(placement().calls, 1);
    }

    // In the error row the value of answer plays no part, since the exception comes before it is
    // read.
    void outcomeOfThePlacement_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("fail");
        QTest::newRow("yes: success form") << true << false;
        QTest::newRow("no: failure form") << false << false;
        QTest::newRow("error: the payment screen stays") << false << true;
    }
    void outcomeOfThePlacement()
    {
        QFETCH(bool, answer);
        QFETCH(bool, fail);
        PaymentScreen c;
        placement().answer = answer;
        placement().fail = fail;
        TestEnv::wait(c.form->pay());
        // An error leaves the payment screen on top and ends the placing state, so the cashier can
        // try again. A refusal is different: it replaces the screen with the failure form.
        if (fail) {
            QCOMPARE(c.app.stack().top(), c.screen);
            QVERIFY(!c.form->placing());
            return;
        }
        auto *result = c.app.stack().topAs<ResponsePage>();
        QVERIFY(result);
        QCOMPARE(result->success(), answer);
        QCOMPARE(c.app.stack().depth(), 2);
        // The result took the place of the payment screen, not of the selling screen, which must
        // still be at the bottom for the way back.
        QVERIFY(c.app.stack().screens().first()->inherits("POSPage"));
    }

    // Both back actions leave the two cart rows alone; cancel is the one that empties the cart.
    // All three end on the selling screen.
    void backCancelAndSystemBack_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("cartAfter");
        QTest::newRow("Back") << 0 << 2;
        QTest::newRow("system back") << 1 << 2;
        QTest::newRow("cancel") << 2 << 0;
    }
    void backCancelAndSystemBack()
    {
        QFETCH(int, way);
        QFETCH(int, cartAfter);
        PaymentScreen c;
        QPointer<ProceedOrder> screen(c.screen);
        if (way == 0)
            c.screen->goBack();
        else if (way == 1)
            c.app.stack().back();
        else
            TestEnv::wait(c.screen->runCancel());
        QCOMPARE(c.app.stack().depth(), 1);
        QVERIFY(c.app.stack().topAs<POSPage>());
        QCOMPARE(cartRows(c.env), cartAfter);
    }

    // The result screens are pushed straight onto a selling screen, the same stack of two that a
    // finished payment leaves behind. Each has its own way out, tryAgain() after a failure and
    // continueSelling() after a success, and both return to the selling screen.
    void resultScreens()
    {
        TestEnv env;
        MyApp app;
        app.stack().push(new POSPage(app));
        auto *failed = new ResponsePage(app, false);
        app.stack().push(failed);
        app.stack().back();
        QCOMPARE(app.stack().top(), failed); // the back action is refused
        failed->tryAgain();
        QCOMPARE(app.stack().depth(), 1);
        QVERIFY(app.stack().topAs<POSPage>());

        auto *placed = new ResponsePage(app, true);
        app.stack().push(placed);
        placed->continueSelling();
        QCOMPARE(app.stack().depth(), 1);
        QVERIFY(app.stack().topAs<POSPage>());
    }
};

// Supplies main() with an application object and runs the slots of the class. The .moc file is
// included after it because the Q_OBJECT class is defined in this source file; without it the
// meta-object code would be missing at link time.
QTEST_MAIN(TestPaymentForm)
#include "tst_paymentform.moc"

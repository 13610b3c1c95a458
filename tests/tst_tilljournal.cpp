// The till's journal: one row per order the cashier was told is placed or
// queued, written with the emptying of the cart; its amounts in cents as the
// receipt rounds them; receipt numbers per till that never repeat and never
// skip; no card number.
#include "checkoutfixture.h"

#include "database/tilljournal.h"
#include "model/orders/orderjournal.h"
#include "model/orders/ordermodel.h"
#include "model/orders/refusedorders.h"
#include "networking/installation.h"
#include "utils/cents.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>

using namespace Checkout;

namespace {

PaymentDetails payment(const QString &payType, const QString &cash = QStringLiteral("26.5"),
                       const QString &card = QStringLiteral("0"))
{
    return PaymentDetails{card,
                          QStringLiteral("4111111111111111"),
                          QStringLiteral("Visa"),
                          cash,
                          0,
                          0.0,
                          QStringLiteral("DISCOUNT_BY_PERCENTAGE"),
                          payType,
                          25.5,
                          26.5,
                          1.0,
                          QStringLiteral("Take away"),
                          QStringLiteral("Talabat")};
}

const QString kColumns = QStringLiteral(
    "SELECT journal_receipt, journal_state, journal_paytype, journal_company, journal_ordertype, "
    "journal_cash_received, journal_change, journal_card, journal_subtotal, journal_vat, journal_discount, "
    "journal_total, journal_cashier, journal_shift, journal_key, journal_till FROM tbl_journal ORDER BY journal_id");

QList<QStringList> journal(const TestEnv &env)
{
    return env.sql(kColumns);
}

void setTill(const QString &name)
{
    Installation installation = Installation::current();
    installation.tillName = name;
    Installation::setCurrent(installation);
}

QStringList receipts(const TestEnv &env, const QString &till)
{
    QStringList numbers;
    for (const QStringList &row :
         env.sql(QStringLiteral("SELECT journal_receipt FROM tbl_journal WHERE journal_till = '%1' ORDER BY journal_id")
                     .arg(till)))
        numbers << row[0];
    return numbers;
}

} // namespace

class TestTillJournal : public QObject
{
    Q_OBJECT

private slots:
    // Each pay type's row: the cash the drawer keeps (received less change),
    // the card part, the company; the order type; the amounts in cents.
    void rowPerPayType_data()
    {
        // clang-format off
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("expected"); // paytype, company, order type, received, change, card
        QTest::newRow("cash with change") << "Cash" << "50" << "0"
            << QStringList{"Cash", "", "Take away", "5000", "2350", "0"};
        QTest::newRow("cash, exact") << "Cash" << "26.5" << "0"
            << QStringList{"Cash", "", "Take away", "2650", "0", "0"};
        QTest::newRow("card") << "Card" << "99" << "26.5"
            << QStringList{"Card", "", "Take away", "0", "0", "2650"};
        QTest::newRow("cash and card") << "Cash & card" << "10" << "16.5"
            << QStringList{"Cash & card", "", "Take away", "1000", "0", "1650"};
        QTest::newRow("delivery company") << "Delivery company" << "9" << "9"
            << QStringList{"Delivery company", "Talabat", "Take away", "0", "0", "0"};
        // clang-format on
    }
    void rowPerPayType()
    {
        QFETCH(QString, payType);
        QFETCH(QString, cash);
        QFETCH(QString, card);
        QFETCH(QStringList, expected);
        TestEnv env;
        openSession(env, 201);
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        setTill(QStringLiteral("Front"));
        addExampleCart();

        QVERIFY(TestEnv::wait(OrderModel::placeOrder(payment(payType, cash, card))));

        const QList<QStringList> rows = journal(env);
        QCOMPARE(rows.size(), 1);
        const QStringList &row = rows[0];
        QCOMPARE(row.mid(0, 2), (QStringList{"1", "placed"}));
        QCOMPARE(row.mid(2, 6), expected);
        QCOMPARE(row.mid(8, 4), (QStringList{"2550", "100", "0", "2650"}));
        QCOMPARE(row[12], QStringLiteral("cashier1"));
        const QString key = queueKeyOf(env.backend().requests(QStringLiteral("POST"), kOrders).value(0));
        QCOMPARE(row[14], key);
        QCOMPARE(row[15], QStringLiteral("Front"));
        // The first order of a till opens its first shift, with a float of 0.
        QCOMPARE(env.sql(QStringLiteral("SELECT shift_id, shift_number, shift_float, shift_opened_by, "
                                        "shift_closed_at IS NULL FROM tbl_shift")),
                 (QList<QStringList>{{row[13], "1", "0", "cashier1", "1"}}));
    }

    // Offline, the row is queued, written with the queue row.
    void queuedOrderIsQueuedRow()
    {
        TestEnv env;
        env.setOnline(false);
        addExampleCart();

        QVERIFY(TestEnv::wait(OrderModel::placeOrder(payment(QStringLiteral("Cash")))));

        const QList<QStringList> rows = journal(env);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(0, 2), (QStringList{"1", "queued"}));
        QCOMPARE(rows[0][14], env.queuedKeys().value(0));
        QCOMPARE(cartRows(env), 0);
    }

    // Numbers run 1, 2, 3 per till: a refused order, a closed session and an
    // order without an answer take none; the unanswered one takes the next
    // number when it is settled. Another till's name starts its own count.
    void receiptNumbersRunPerTill()
    {
        TestEnv env;
        openSession(env, 201);
        setTill(QStringLiteral("Front"));
        const auto placeOne = [&] {
            addExampleCart();
            return TestEnv::wait(OrderModel::place(payment(QStringLiteral("Card"))));
        };
        QCOMPARE(placeOne().attempt.receiptNumber, 1);

        addExampleCart(); // kept through the refusal and the unanswered attempt
        env.backend().onJson(QStringLiteral("POST"), kOrders, 400, {{"bad", true}});
        QCOMPARE(TestEnv::wait(OrderModel::place(payment(QStringLiteral("Card")))).outcome, PlacementOutcome::Refused);
        env.backend().onJson(QStringLiteral("POST"), kOrders, 503, {{"busy", true}});
        const PlacementResult unknown = TestEnv::wait(OrderModel::place(payment(QStringLiteral("Card"))));
        QCOMPARE(unknown.outcome, PlacementOutcome::Unknown);
        QCOMPARE(unknown.attempt.receiptNumber, 0);
        QCOMPARE(receipts(env, QStringLiteral("Front")), QStringList{"1"});

        env.backend().onJson(QStringLiteral("POST"), kOrders, 201, {{"ok", true}});
        const PlacementResult settled = TestEnv::wait(OrderModel::resend(unknown.attempt));
        QCOMPARE(settled.outcome, PlacementOutcome::Placed);
        QCOMPARE(settled.attempt.receiptNumber, 2);

        env.setOnline(false);
        QCOMPARE(placeOne().attempt.receiptNumber, 3);
        setTill(QStringLiteral("Back"));
        QCOMPARE(placeOne().attempt.receiptNumber, 1);
        setTill(QStringLiteral("Front"));
        QCOMPARE(placeOne().attempt.receiptNumber, 4);
        QCOMPARE(receipts(env, QStringLiteral("Front")), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(receipts(env, QStringLiteral("Back")), QStringList{"1"});
    }

    // Accepted, but the cart cannot be emptied: the order is in the journal
    // all the same, and placing the same cart again (the backend answers
    // from the key) does not write it twice.
    void acceptedOrderWithACartThatStays()
    {
        TestEnv env;
        openSession(env, 201);
        env.backend().honourIdempotencyKeys(kOrders);
        addExampleCart();
        env.sql(QStringLiteral("CREATE TRIGGER keep_cart BEFORE DELETE ON tbl_cart BEGIN SELECT RAISE(FAIL, 'kept'); "
                               "END"));

        for (int attempt = 0; attempt < 2; ++attempt) {
            const PlacementResult placed = TestEnv::wait(OrderModel::place(payment(QStringLiteral("Cash"))));
            QCOMPARE(placed.outcome, PlacementOutcome::Placed);
            QCOMPARE(placed.attempt.receiptNumber, 1);
        }
        QVERIFY(env.toasts().contains(
            QStringLiteral("The cart could not be emptied: remove its lines before the next order")));
        QCOMPARE(cartRows(env), 2);
        QCOMPARE(journal(env).size(), 1);
        QCOMPARE(env.backend().created(kOrders).size(), 1);
    }

    // A row follows its order: queued, sent once the backend takes it, set
    // aside when refused for good, queued again by "Retry", removed (by whom,
    // when) by "Remove" and "Remove All Orders"; it is never deleted.
    void stateFollowsTheOrder()
    {
        TestEnv env;
        openSession(env, 201);
        env.store(QStringLiteral("username"), QStringLiteral("cashier2"));
        const auto queue = [&] {
            env.setOnline(false);
            addExampleCart();
            QVERIFY(TestEnv::wait(OrderModel::placeOrder(payment(QStringLiteral("Cash")))));
            env.setOnline(true);
        };
        const auto states = [&] {
            QStringList found;
            for (const QStringList &row :
                 env.sql(QStringLiteral("SELECT journal_state FROM tbl_journal ORDER BY journal_receipt")))
                found << row[0];
            return found;
        };
        for (int i = 0; i < 4; ++i)
            queue();
        QCOMPARE(states(), (QStringList{"queued", "queued", "queued", "queued"}));
        const QStringList keys = env.queuedKeys();

        // The first is sent; the second refused for good; then the backend is gone.
        env.backend().queue(QStringLiteral("POST"), kOrders, FakeResponse{.status = 201, .body = "{}", .headers = {}});
        env.backend().queue(QStringLiteral("POST"), kOrders, FakeResponse{.status = 422, .body = "{}", .headers = {}});
        env.backend().onJson(QStringLiteral("POST"), kOrders, 503, {{"busy", true}});
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(states(), (QStringList{"sent", "setaside", "queued", "queued"}));

        TestEnv::wait(RefusedOrders::retry(keys[1]));
        QCOMPARE(states(), (QStringList{"sent", "queued", "queued", "queued"}));
        env.backend().onJson(QStringLiteral("POST"), kOrders, 422, {{"bad", true}});
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(states(), (QStringList{"sent", "setaside", "setaside", "setaside"}));
        TestEnv::wait(RefusedOrders::remove(keys[2]));
        QCOMPARE(states(), (QStringList{"sent", "setaside", "removed", "setaside"}));
        TestEnv::wait(OrderModel::removeAllOrder());
        QCOMPARE(states(), (QStringList{"sent", "removed", "removed", "removed"}));
        const QList<QStringList> removed = env.sql(
            QStringLiteral("SELECT journal_state_by, journal_state_at <> '' FROM tbl_journal WHERE journal_state = "
                           "'removed'"));
        QCOMPARE(removed, (QList<QStringList>{{"cashier2", "1"}, {"cashier2", "1"}, {"cashier2", "1"}}));
        // A sent order stays sent, whatever is removed after it.
        QCOMPARE(journal(env).size(), 4);
    }

    // While another connection holds the write lock the pass hands the
    // deletion to the database thread, which marks the order sent too.
    void sentWhileTheDatabaseIsBusy()
    {
        TestEnv env;
        openSession(env, 201);
        env.setOnline(false);
        addExampleCart();
        QVERIFY(TestEnv::wait(OrderModel::placeOrder(payment(QStringLiteral("Cash")))));
        env.setOnline(true);
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open((env.dataDir() + QStringLiteral("/demodb")).toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QTimer::singleShot(300, [&] { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); });
        TestEnv::wait(OrderModel::fetchDataBG());
        sqlite3_close(other);
        QVERIFY(env.queuedKeys().isEmpty());
        QCOMPARE(env.sql(QStringLiteral("SELECT journal_state FROM tbl_journal")), (QList<QStringList>{{"sent"}}));
    }

    // The card number typed for a card payment is nowhere in the database.
    void noCardNumberIsStored()
    {
        TestEnv env;
        openSession(env, 201);
        addExampleCart();
        QVERIFY(TestEnv::wait(OrderModel::placeOrder(payment(QStringLiteral("Card")))));
        QCOMPARE(journal(env).size(), 1);
        DatabaseHelper::instance().closeForTesting();

        const QStringList files = QDir(env.dataDir()).entryList({QStringLiteral("demodb*")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile file(env.dataDir() + u'/' + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("4111111111111111"), qPrintable(name));
        }
    }

    // Amounts are rounded as the receipt prints them (two decimals, exact
    // ties away from zero), each on its own; the parts of "Cash & card" add
    // up to the total; a cash amount short of the total keeps no negative change.
    void amounts_data()
    {
        // clang-format off
        QTest::addColumn<QString>("payType");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QList<qint64>>("expected"); // total, received, change, card
        QTest::newRow("exact tie rounds up") << "Cash" << 10.125 << "20" << "0" << QList<qint64>{1013, 2000, 987, 0};
        QTest::newRow("binary below the tie") << "Cash" << 2.675 << "2.675" << "0" << QList<qint64>{267, 267, 0, 0};
        QTest::newRow("cash short of total") << "Cash" << 10.0 << "5" << "0" << QList<qint64>{1000, 1000, 0, 0};
        QTest::newRow("cash and card parts") << "Cash & card" << 23.85 << "10" << "13.849999999999998"
                                             << QList<qint64>{2385, 1000, 0, 1385};
        QTest::newRow("card above the total") << "Cash & card" << 10.0 << "0" << "12" << QList<qint64>{1000, 0, 0, 1000};
        QTest::newRow("cash and card, change") << "Cash & card" << 10.0 << "8" << "5" << QList<qint64>{1000, 800, 300, 500};
        QTest::newRow("no pay type") << "" << 4.0 << "4" << "4" << QList<qint64>{400, 0, 0, 0};
        // clang-format on
    }
    void amounts()
    {
        QFETCH(QString, payType);
        QFETCH(double, total);
        QFETCH(QString, cash);
        QFETCH(QString, card);
        QFETCH(QList<qint64>, expected);
        PaymentDetails details = payment(payType, cash, card);
        details.total = total;
        const JournalOrder order =
            OrderJournal::entryFor(details, {}, QStringLiteral("k"), QStringLiteral("c"), QStringLiteral("t"), {});
        QCOMPARE((QList<qint64>{order.total, order.cashReceived, order.change, order.card}), expected);
    }

    // What a cashier types as an amount: refused with the reason, or cents.
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<qint64>("cents");
        using R = Cents::Typed::Refusal;
        QTest::newRow("whole") << "150" << int(R::None) << qint64(15000);
        QTest::newRow("one decimal") << "12.5" << int(R::None) << qint64(1250);
        QTest::newRow("coin") << "0.25" << int(R::None) << qint64(25);
        QTest::newRow("point first") << ".5" << int(R::None) << qint64(50);
        QTest::newRow("blanks around") << " 7 " << int(R::None) << qint64(700);
        QTest::newRow("largest") << "99999999.99" << int(R::None) << qint64(9999999999);
        QTest::newRow("leading zeros") << "000000000012" << int(R::None) << qint64(1200);
        QTest::newRow("zero") << "0" << int(R::None) << qint64(0);
        QTest::newRow("negative") << "-5" << int(R::Negative) << qint64(0);
        QTest::newRow("letters") << "abc" << int(R::NotAnAmount) << qint64(0);
        QTest::newRow("empty") << "" << int(R::NotAnAmount) << qint64(0);
        QTest::newRow("point alone") << "." << int(R::NotAnAmount) << qint64(0);
        QTest::newRow("three decimals") << "1.234" << int(R::NotAnAmount) << qint64(0);
        QTest::newRow("exponent") << "1e12" << int(R::NotAnAmount) << qint64(0);
        QTest::newRow("comma") << "12,50" << int(R::NotAnAmount) << qint64(0);
        QTest::newRow("ten to the twelfth") << "1000000000000" << int(R::TooLarge) << qint64(0);
        QTest::newRow("just too large") << "100000000" << int(R::TooLarge) << qint64(0);
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(int, refusal);
        QFETCH(qint64, cents);
        const Cents::Typed result = Cents::parse(typed);
        QCOMPARE(int(result.refusal), refusal);
        QCOMPARE(result.cents, cents);
    }

    void centsText()
    {
        QCOMPARE(Cents::text(-700), QStringLiteral("-7.00"));
        QCOMPARE(Cents::text(5), QStringLiteral("0.05"));
        QCOMPARE(Cents::text(11850), QStringLiteral("118.50"));
        QCOMPARE(TillJournal::receiptLabel(QStringLiteral("Front"), 123), QStringLiteral("Front 000123"));
        QCOMPARE(TillJournal::receiptLabel(QStringLiteral("Front"), 1234567), QStringLiteral("Front 1234567"));
    }
};

QTEST_GUILESS_MAIN(TestTillJournal)
#include "tst_tilljournal.moc"

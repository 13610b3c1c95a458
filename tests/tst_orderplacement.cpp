// Placing an order: the order document byte for byte per pay type, the
// online outcomes (accepted, refused, closed session, dropped connection),
// queueing offline, and the queue key.
#include "checkoutfixture.h"

#include "model/orders/ordermodel.h"
#include "model/orders/orderstore.h"
#include "model/orders/queuekey.h"
#include "networking/connectionstate.h"
#include "utils/clock.h"
#include "utils/errors.h"

#include <QRegularExpression>
#include <QTest>

using namespace Checkout;

namespace {

// The input of one placement. The defaults form a consistent cash sale, 25.5 plus 1.0 tax paid
// with 26.50, so a test sets only the fields it is about. Card and cash amounts are text that the
// placement itself has to parse.
struct Args
{
    QString cardAmount = QStringLiteral("0.0");
    QString cardNumber;
    QString cardType = QStringLiteral("Master");
    QString cashAmount = QStringLiteral("26.50");
    double discount = 0;
    // An optional left without a value goes out as JSON null, which differs from the 0.0 given
    // here.
    std::optional<double> discountedAmount = 0.0;
    QString discountType = QStringLiteral("DISCOUNT_BY_PERCENTAGE");
    QString payType = QStringLiteral("Cash");
    double subtotal = 25.5;
    std::optional<double> total = 26.5;
    std::optional<double> totalTax = 1.0;
};

// Fills PaymentDetails by position. Several neighbouring fields share a type, so a swapped pair
// would still compile and put the figures under the wrong keys.
QCoro::Task<bool> place(const Args &a)
{
    return OrderModel::placeOrder(PaymentDetails{a.cardAmount, a.cardNumber, a.cardType, a.cashAmount, a.discount,
                                                 a.discountedAmount, a.discountType, a.payType, a.subtotal, a.total,
                                                 a.totalTax});
}

// Seconds are followed by either three or six digits, as in 09.123 or 09.123456, and by no other
// count. The anchors make the whole key match.
const QRegularExpression kKeyForm(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"));

} // namespace

Q_DECLARE_METATYPE(Args)

class TestOrderPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, failed ones too, so a fixed clock set by one
    // test does not reach the next.
    void cleanup() { Clock::setForTesting({}); }

    // The body posted for each pay type, compared as text.
    void documentPerPayType_data()
    {
        // clang-format off
        QTest::addColumn<Args>("args");
        // Holds the document up to the cart lines. Each value ends in a comma because the shared
        // tail from kExampleLines is appended to it.
        QTest::addColumn<QString>("head");

        // A 10 percent discount on 25.5 is 2.55, leaving 22.95; with 0.9 tax the total is 23.85,
        // which goes out with all the digits of its double. Whole numbers gain a decimal part:
        // "50" becomes 50.0 and 10 becomes 10.0. No card keys are written.
        Args cash;
        cash.cashAmount = QStringLiteral("50");
        cash.discount = 10;
        cash.discountedAmount = 2.55;
        cash.total = 23.849999999999998;
        cash.totalTax = 0.9;
        QTest::newRow("Cash") << cash
            << R"({"paytype":"Cash","subtotal":25.5,"total":23.849999999999998,"totalTax":0.9,"discount":10.0,)"
               R"("discountedAmount":2.55,"discountType":"DISCOUNT_BY_PERCENTAGE","cashAmount":50.0,)";

        Args card;
        card.payType = QStringLiteral("Card");
        card.cardAmount = QStringLiteral("26.5");
        card.cardNumber = QStringLiteral("4111 1111");
        card.cardType = QStringLiteral("Visa");
        // Would fail to parse as a number, so this row passes only if a card payment leaves the
        // cash text alone. The document has no cashAmount key either.
        card.cashAmount = QStringLiteral("not parsed for a card");
        QTest::newRow("Card") << card
            << R"({"paytype":"Card","subtotal":25.5,"total":26.5,"totalTax":1.0,"discount":0.0,"discountedAmount":0.0,)"
               R"("discountType":"DISCOUNT_BY_PERCENTAGE","card_number":"4111 1111","card_type":"Visa","cardAmount":26.5,)";

        // Writes the cash key first, then the three card keys. The two parts add up to about 23.85
        // while total stays 26.5: the figures are sent as given and not reconciled.
        Args both;
        both.payType = QStringLiteral("Cash & card");
        both.cardAmount = QStringLiteral("13.849999999999998");
        both.cardNumber = QStringLiteral("55");
        both.cashAmount = QStringLiteral("10");
        both.discount = 5.1;
        both.discountType = QStringLiteral("DISCOUNT_BY_AMOUNT");
        both.discountedAmount = 5.1;
        QTest::newRow("Cash & card") << both
            << R"({"paytype":"Cash & card","subtotal":25.5,"total":26.5,"totalTax":1.0,"discount":5.1,)"
               R"("discountedAmount":5.1,"discountType":"DISCOUNT_BY_AMOUNT","cashAmount":10.0,"card_number":"55",)"
               R"("card_type":"Master","cardAmount":13.849999999999998,)";

        // Adds just the card number. Both amounts are text that is not a number, so parsing either
        // one would end the placement.
        Args delivery;
        delivery.payType = QStringLiteral("Delivery company");
        delivery.cardNumber = QStringLiteral("99");
        delivery.cardAmount = QStringLiteral("ignored");
        delivery.cashAmount = QStringLiteral("ignored");
        QTest::newRow("Delivery company") << delivery
            << R"({"paytype":"Delivery company","subtotal":25.5,"total":26.5,"totalTax":1.0,"discount":0.0,)"
               R"("discountedAmount":0.0,"discountType":"DISCOUNT_BY_PERCENTAGE","card_number":"99",)";

        // Without a pay type no payment keys follow discountType, and a null QString is written as
        // an empty string. The three absent optionals become null instead of being left out.
        Args none;
        none.payType = QString();
        none.total = std::nullopt;
        none.totalTax = std::nullopt;
        none.discountedAmount = std::nullopt;
        QTest::newRow("no pay type, absent figures") << none
            << R"({"paytype":"","subtotal":25.5,"total":null,"totalTax":null,"discount":0.0,"discountedAmount":null,)"
               R"("discountType":"DISCOUNT_BY_PERCENTAGE",)";
        // clang-format on
    }
    void documentPerPayType()
    {
        QFETCH(Args, args);
        QFETCH(QString, head);
        TestEnv env;
        openSession(env, 201);
        addExampleCart();

        QVERIFY(TestEnv::wait(place(args)));

        const auto posts = env.backend().requests(QStringLiteral("POST"), kOrders);
        QCOMPARE(posts.size(), 1);
        // The first character of kExampleLines is cut off so that its remainder continues the
        // object opened by head. Comparing text rather than parsed JSON also fixes key order and
        // number format.
        QCOMPARE(QString::fromUtf8(posts[0].body), head + QString::fromLatin1(kExampleLines).mid(1));
    }

    void documentKeepsTextUtf8AndLineNumbers()
    {
        TestEnv env;
        openSession(env, 200);
        // The fields of a line are id, item code, category, name, price, quantity and VAT. Price
        // and VAT are stored as text and have to come out as numbers.
        addLines({{1, QStringLiteral("K1"), QStringLiteral("7"), QStringLiteral("Crème brûlée"), QStringLiteral("2.5"),
                   3, QStringLiteral("12.5")},
                  {2, QStringLiteral("K2"), QStringLiteral("7"), QStringLiteral("Çay"), QStringLiteral("1"), 1,
                   QStringLiteral("0.0")},
                  {3, QStringLiteral("K\"3"), QStringLiteral("8"), QStringLiteral("x"), QStringLiteral("0.1"), 3,
                   QStringLiteral("5")}});
        QVERIFY(TestEnv::wait(place(Args{})));
        const QByteArray body = env.backend().requests(QStringLiteral("POST"), kOrders).value(0).body;
        // 2.5 x 3 gives 7.5 for both gross and net, and the VAT figure is passed on as 12.5
        // without being added. The match covers a whole line object, from brace to brace, with its
        // keys in alphabetical order.
        QVERIFY2(body.contains(R"({"category":"7","gross_total":7.5,"id":1,"item_code":"K1","net_amount":7.5,)"
                               R"("quantity":3,"s_no":1,"vat_amount":12.5})"),
                 body.constData());
        QVERIFY(body.contains(R"("s_no":2)"));
        // 0.1 x 3 is not 0.3 in doubles; the product goes out unrounded.
        QVERIFY2(
            body.contains("{\"category\":\"8\",\"gross_total\":0.30000000000000004,\"id\":3,\"item_code\":\"K\\\"3\","),
            body.constData());
        // The VAT text "5" becomes 5.0, and s_no gives the line's position in the document,
        // counted from 1.
        QVERIFY(body.contains(R"("s_no":3,"vat_amount":5.0})"));
    }

    // Online outcomes: what is answered, said, kept and sent.
    void online_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("posts");
        QTest::newRow("200 accepted") << 200 << false << true << "Order Created Successfully" << 1;
        QTest::newRow("201 accepted") << 201 << false << true << "Order Created Successfully" << 1;
        // Being in the 2xx range is not enough: 200 and 201 are accepted, while 202 is treated
        // like 400.
        QTest::newRow("202 refused") << 202 << false << false << "Order Creation fail" << 1;
        QTest::newRow("400 refused") << 400 << false << false << "Order Creation fail" << 1;
        // The 201 is never used here, since a closed session stops the placement before the post.
        QTest::newRow("session closed") << 201 << true << false << "No Pos session found" << 0;
    }
    void online()
    {
        QFETCH(int, status);
        QFETCH(bool, closed);
        QFETCH(bool, answer);
        QFETCH(QString, toast);
        QFETCH(int, posts);
        TestEnv env;
        openSession(env, status, closed);
        addExampleCart();

        QCOMPARE(TestEnv::wait(place(Args{})), answer);

        // Looks at the last toast only. With no toasts value() returns an empty string, so the
        // comparison fails instead of reading out of range.
        QCOMPARE(env.toasts().value(env.toasts().size() - 1), toast);
        // The example cart has two rows. They are removed only when the order was accepted, so the
        // user can retry after a refusal.
        QCOMPARE(cartRows(env), answer ? 0 : 2);
        const auto sent = env.backend().requests(QStringLiteral("POST"), kOrders);
        QCOMPARE(sent.size(), posts);
        // Guards sent[0], which does not exist when the closed session kept the order from being
        // posted.
        if (posts) {
            // Outlet and session travel in the query, not in the order document.
            QCOMPARE(sent[0].query, QStringLiteral("outlet=1&pos_id=42"));
            QCOMPARE(sent[0].header(QStringLiteral("Authorization")), QStringLiteral("Token tok-123"));
            QCOMPARE(sent[0].header(QStringLiteral("content-type")), QStringLiteral("application/json"));
            QCOMPARE(sent[0].header(QStringLiteral("accept")), QStringLiteral("application/json"));
        }
        // Nothing refused online is queued.
        QVERIFY(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")).isEmpty());
    }

    // A redirected order is refused: it is never sent on (as a GET or a
    // POST), the cart stays and nothing is queued.
    void redirectedOrderIsRefused_data() { redirectTable(); }
    void redirectedOrderIsRefused()
    {
        QFETCH(int, status);
        QFETCH(bool, sameOrigin);
        TestEnv env;
        openSession(env);
        redirectOrders(env, status, landing(env, sameOrigin));
        addExampleCart();

        QCOMPARE(TestEnv::wait(place(Args{})), false);

        QCOMPARE(env.toasts(), QStringList{QStringLiteral("Order Creation fail")});
        QCOMPARE(cartRows(env), 2);
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kOrders), 1);
        // HTTP clients may repeat a redirected POST or turn it into a GET, depending on the
        // status. Both counts at the landing path must be 0, as a repeated POST could place the
        // order twice.
        QCOMPARE(env.backend().count(QStringLiteral("GET"), kLanding), 0);
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kLanding), 0);
        // COUNT(*) gives one row for a table that exists, even an empty one. An empty result
        // therefore asks for more than zero queued orders: the query must return nothing at all.
        QVERIFY(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")).isEmpty());
    }

    void droppedConnectionKeepsCartAndQueuesNothing()
    {
        TestEnv env;
        DroppingServer server;
        // Points the application at the dropping server instead of the usual backend;
        // openSession() is not called in this test.
        env.store(QStringLiteral("url"), server.hostPort());
        env.store(QStringLiteral("outlet"), QStringLiteral("1"));
        addExampleCart();

        try {
            TestEnv::wait(place(Args{}));
            QFAIL("no error");
        } catch (const HttpError &e) {
            // Status 0 stands for a failure without an HTTP answer, as opposed to a refusal such
            // as 400, which returns false and shows a toast.
            QCOMPARE(e.status(), 0);
        }
        QCOMPARE(cartRows(env), 2);
        QVERIFY(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")).isEmpty());
        // A dropped connection is not handled like being offline: nothing is written to the store
        // file. The server may already have taken the order, so queueing it could place it a
        // second time.
        QVERIFY(!QFile::exists(env.dataDir() + QStringLiteral("/order.json")));
        QVERIFY(env.toasts().isEmpty());
    }

    // A backend that stops answering the post ends the placement with a
    // transport failure after the idle timeout: no toast, nothing queued,
    // the cart as it was (the order may be on the backend: see the unknown
    // outcome).
    void stalledPostKeepsCartAndQueuesNothing()
    {
        TestEnv env;
        openSession(env);
        env.setTimeouts(5000, 300);
        env.backend().on(QStringLiteral("POST"), kOrders,
                         FakeResponse{.status = 201, .stall = FakeResponse::Stall::Answer});
        addExampleCart();
        try {
            TestEnv::wait(place(Args{}));
            QFAIL("no error");
        } catch (const HttpError &e) {
            QCOMPARE(e.status(), 0);
            QVERIFY2(e.message().contains(QStringLiteral("nothing arrived")), qPrintable(e.message()));
        }
        QCOMPARE(cartRows(env), 2);
        QVERIFY(env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_datalist")).isEmpty());
        QVERIFY(env.toasts().isEmpty());
    }

    // The POS session lookup before the post fails. Without an answer
    // (connections refused just after the backend last answered, a lookup
    // that never answers, a server error) nothing was sent: the order is
    // queued under its key, as during a known outage, and the backend
    // counts as unreachable. Answered with another error, or with an answer
    // that cannot be read, no session is found: refused, nothing queued.
    void sessionLookupFailure_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QString>("told");
        QTest::newRow("connections refused") << "down" << true << "Order Created Successfully";
        QTest::newRow("never answered") << "stall" << true << "Order Created Successfully";
        QTest::newRow("server error") << "503" << true << "Order Created Successfully";
        QTest::newRow("not found") << "404" << false << "No Pos session found";
        QTest::newRow("not JSON") << "garbage" << false << "No Pos session found";
    }
    void sessionLookupFailure()
    {
        QFETCH(QString, lookup);
        QFETCH(bool, queued);
        QFETCH(QString, told);
        TestEnv env;
        openSession(env);
        env.setTimeouts(2000, 300);
        FakeBackend &backend = env.backend();
        if (lookup == u"down")
            backend.goDown();
        else if (lookup == u"stall")
            backend.on(QStringLiteral("GET"), kSession,
                       FakeResponse{.status = 200, .stall = FakeResponse::Stall::Answer});
        else if (lookup == u"garbage")
            backend.on(QStringLiteral("GET"), kSession, 200, "<html>");
        else
            backend.onJson(QStringLiteral("GET"), kSession, lookup.toInt(), {{"detail", "no"}});
        addExampleCart();
        QCOMPARE(TestEnv::wait(place(Args{})), queued);
        QCOMPARE(env.toasts(), QStringList{told});
        QCOMPARE(cartRows(env), queued ? 0 : 2);
        QCOMPARE(env.queuedKeys().size(), queued ? 1 : 0);
        QCOMPARE(ConnectionState::instance().backendUnreachable(), queued);
        if (lookup == u"down")
            backend.comeUp();
        QCOMPARE(backend.count(QStringLiteral("POST"), kOrders), 0);
    }

    // Bad input ends the placement before any request or change.
    void refusedBeforeAnything_data()
    {
        // clang-format off
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("cardAmount");
        QTest::addColumn<QString>("cashAmount");
        QTest::addColumn<bool>("emptyCart");
        QTest::newRow("cash text") << "Cash" << "0" << "abc" << false;
        QTest::newRow("card amount") << "Card" << "" << "1" << false;
        QTest::newRow("cash & card cash") << "Cash & card" << "1" << "1,5" << false;
        QTest::newRow("empty cart") << "Cash" << "0" << "1" << true;
        // clang-format on
    }
    void refusedBeforeAnything()
    {
        QFETCH(QString, payType);
        QFETCH(QString, cardAmount);
        QFETCH(QString, cashAmount);
        QFETCH(bool, emptyCart);
        TestEnv env;
        openSession(env);
        if (!emptyCart)
            addExampleCart();
        Args args;
        args.payType = payType;
        args.cardAmount = cardAmount;
        args.cashAmount = cashAmount;
        QVERIFY_THROWS_EXCEPTION(TarvikError, TestEnv::wait(place(args)));
        QCOMPARE(env.backend().requests().size(), 0);
        QCOMPARE(cartRows(env), emptyCart ? 0 : 2);
        QCOMPARE(env.toasts(),
                 QStringList{emptyCart ? QStringLiteral("Order not placed: something went wrong on this till")
                                       : QStringLiteral("Order not placed: an amount or a price is not a number")});
    }

    void badCartPriceIsInvalidDouble()
    {
        TestEnv env;
        openSession(env);
        addLines({{1, QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("Odd"), QStringLiteral("abc"), 1,
                   QStringLiteral("0")}});
        try {
            TestEnv::wait(place(Args{}));
            QFAIL("no error");
        } catch (const FormatError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid double"));
        }
        QCOMPARE(env.backend().requests().size(), 0);
        QCOMPARE(cartRows(env), 1);
        QCOMPARE(env.toasts(), QStringList{QStringLiteral("Order not placed: an amount or a price is not a number")});
    }

    void offlineQueuesTheDocument()
    {
        TestEnv env;
        openSession(env);
        env.setOnline(false);
        addExampleCart();

        // Offline the caller gets the same true, the same toast and the same emptied cart as for
        // an accepted order; the only difference is where the document goes.
        QVERIFY(TestEnv::wait(place(Args{})));

        QCOMPARE(env.toasts(), QStringList{QStringLiteral("Order Created Successfully")});
        QCOMPARE(cartRows(env), 0);
        QCOMPARE(env.backend().requests().size(), 0);
        const auto rows = env.sql(QStringLiteral("SELECT tbl_datalist_id, key FROM tbl_datalist"));
        QCOMPARE(rows.size(), 1);
        const QString key = rows[0][1];
        // The key comes from the running clock, so only its form can be checked here.
        QVERIFY2(kKeyForm.match(key).hasMatch(), qPrintable(key));
        // The store file holds the document under the row's key, as text.
        QFile file(env.dataDir() + QStringLiteral("/order.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The default Args give the same text that would have been posted online, so a queued
        // order loses nothing.
        const QByteArray expected =
            R"({"paytype":"Cash","subtotal":25.5,"total":26.5,"totalTax":1.0,"discount":0.0,"discountedAmount":0.0,)"
            R"("discountType":"DISCOUNT_BY_PERCENTAGE","cashAmount":26.5,)"
            + QByteArray(kExampleLines).mid(1);
        // The file is one JSON object with the queue keys as its members. The document is nested
        // as an object, not stored as an escaped string.
        QCOMPARE(file.readAll(), "{\"" + key.toUtf8() + "\":" + expected + "}");
        const auto stored = TestEnv::wait(OrderModel::getData(key));
        QVERIFY(stored.has_value());
        // Dumping the document after reading it back must give the same bytes, so key order and
        // forms such as 1.0 survive the round trip.
        QCOMPARE(JsonUtil::dump(*stored), expected);
    }

    void offlineOrdersInOneMillisecondGetTheirOwnKeys()
    {
        TestEnv env;
        env.setOnline(false);
        const QDateTime fixed(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
        // Every placement now sees the same millisecond, which leaves it to the key generator to
        // tell the orders apart.
        Clock::setForTesting([fixed] { return fixed; });
        for (int i = 0; i < 3; ++i) {
            // Needed in each round, because a successful placement empties the cart and an empty
            // cart is refused.
            addExampleCart();
            QVERIFY(TestEnv::wait(place(Args{})));
        }
        const auto rows = env.sql(QStringLiteral("SELECT key FROM tbl_datalist ORDER BY tbl_datalist_id"));
        QCOMPARE(rows.size(), 3);
        // Keys are compared as text. Strictly rising in row order means they are distinct and that
        // sorting by key gives the order in which the sales were made.
        QVERIFY(rows[0][0] < rows[1][0]);
        QVERIFY(rows[1][0] < rows[2][0]);
        for (const auto &row : rows)
            QVERIFY(TestEnv::wait(OrderModel::getData(row[0])).has_value());
        // A JSON object holds one value per key, so a repeated key would have replaced an earlier
        // order and left fewer than 3.
        QCOMPARE(TestEnv::wait(OrderStore::instance().keys()).size(), 3);
    }

    void queueKeyFormat_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<int>("micros");
        QTest::addColumn<QString>("key");
        const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
        QTest::newRow("with microseconds") << t << 456 << "2024-03-05 14:07:09.123456";
        // Zero microseconds are left out, giving three digits after the point instead of six.
        QTest::newRow("microseconds zero") << t << 0 << "2024-03-05 14:07:09.123";
        // 7 is padded to 007; without the zeros the text would read as a different fraction and
        // sort wrongly.
        QTest::newRow("leading zeros") << t << 7 << "2024-03-05 14:07:09.123007";
        // Milliseconds, unlike microseconds, are written even when they are zero.
        QTest::newRow("24-hour clock, milliseconds 0")
            << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 0)) << 0 << "2024-12-31 23:59:59.000";
    }
    void queueKeyFormat()
    {
        QFETCH(QDateTime, moment);
        QFETCH(int, micros);
        QFETCH(QString, key);
        QCOMPARE(QueueKey::format(moment, micros), key);
    }

    void queueKeysGrowUnderAStandingClock()
    {
        const QDateTime fixed(QDate(2030, 1, 2), QTime(3, 4, 5, 6));
        Clock::setForTesting([fixed] { return fixed; });
        const QString first = QueueKey::next();
        const QString second = QueueKey::next();
        // 23 characters reach exactly to the milliseconds; microsecond digits may follow, so they
        // are not compared.
        QCOMPARE(first.left(23), QStringLiteral("2030-01-02 03:04:05.006"));
        // The clock stands still, so the difference must come from the generator. A longer key
        // also sorts after its own prefix, as .006001 does after .006.
        QVERIFY(second > first);
        QVERIFY(kKeyForm.match(second).hasMatch());
        // The system clock gives sub-millisecond digits and keeps growing.
        Clock::setForTesting({});
        // Starts a new chain, so keys made under the fixed 2030 clock are not compared with those
        // from the system clock, which may be earlier.
        QString previous = QueueKey::next();
        // Fifty calls in a tight loop can fall within the same millisecond, so the digits below it
        // have to keep the keys rising.
        for (int i = 0; i < 50; ++i) {
            const QString next = QueueKey::next();
            QVERIFY2(next > previous, qPrintable(previous + QStringLiteral(" / ") + next));
            QVERIFY(kKeyForm.match(next).hasMatch());
            previous = next;
        }
    }
};

// Runs without a GUI application because no windows are used; the event loop it provides is still
// needed for the network replies and the awaited tasks.
QTEST_GUILESS_MAIN(TestOrderPlacement)
#include "tst_orderplacement.moc"

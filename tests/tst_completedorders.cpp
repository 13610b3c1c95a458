// Completed orders: the download with its line numbering, the cache tables
// and what their declared types do to the values, the cache kept on failed
// or malformed answers, decoding stopping at a value of the wrong kind, one
// download at a time, and reading the cache back.
#include "testenv.h"
#include "model/orders/ordermodel.h"
#include "utils/errors.h"

#include <QTest>
#include <limits>
#include <functional>

namespace {

// Exercises OrderModel against a fake backend and the SQLite cache behind it. Fixture supplies a
// company and a token, and its online and offline both call getOrderData, differing only in the
// connection flag: the first downloads and rewrites tbl_order and tbl_orderproduct, the second
// reads them back. A typical test sets an answer, calls online to fill the cache, then compares
// the returned orders with offline or with direct SQL. The order matters, because offline throws
// DatabaseError when nothing has been downloaded yet.
const QString kGet = QStringLiteral("GET");
const QString kOrders = QStringLiteral("/orders/app/api/completed");

Json productLine(int id, const char *name, int quantity, const char *gross, const char *vat, const char *net)
{
    return Json{{"id", 900 + id},       {"product", {{"id", id}, {"name", name}}},
                {"quantity", quantity}, {"gross_total", gross},
                {"net_amount", net},    {"vat_amount", vat}};
}

// A combo has no nested product: its id and its name, under "combo", sit directly on the line.
// That id ends up in the productId column.
Json comboLine(int id, const char *name, int quantity, const char *gross, const char *vat, const char *net)
{
    return Json{{"id", id},          {"combo", name},    {"quantity", quantity}, {"gross_total", gross},
                {"net_amount", net}, {"vat_amount", vat}};
}

// An order as the backend sends it: two product lines and one combo line.
Json orderJson(int id, int ticket, const char *invoice)
{
    // The totals agree with the lines: 10.00 + 6.50 + 10.00 = 26.50 gross, 0.50 + 0.33 + 0.50 =
    // 1.33 VAT, and together 27.83 net. Keep them in step when changing a line.
    return Json{{"id", id},
                {"invoice_number", invoice},
                {"payment_status", "Paid"},
                {"invoice_date", "2024-05-01"},
                {"ticket_no", ticket},
                {"delivery_status", "Delivered"},
                {"discount", "0.00"},
                {"paytype", "Cash"},
                {"gross_total", "26.50"},
                {"net_total", "27.83"},
                {"vat_amount", "1.33"},
                {"invdetails",
                 Json::array({productLine(5, "Falafel Wrap", 2, "10.00", "0.50", "10.50"),
                              productLine(6, "Mint Tea", 1, "6.50", "0.33", "6.83")})},
                {"combo_invdetails", Json::array({comboLine(3, "Lunch Combo", 1, "10.00", "0.50", "10.50")})}};
}

struct Fixture
{
    TestEnv env;
    Fixture()
    {
        // The company id comes back as the outlet query value "7", and the token as the header
        // "Token tok123".
        env.storeCompany(QStringLiteral("7"));
        env.store(QStringLiteral("token"), QStringLiteral("tok123"));
    }
    void answer(const Json &orders) { env.backend().onJson(kGet, kOrders, 200, orders); }
    QList<Order> online()
    {
        // The flag is set on every call, so a test can switch between online and offline freely.
        env.setOnline(true);
        return TestEnv::wait(OrderModel::getOrderData());
    }
    QList<Order> offline()
    {
        env.setOnline(false);
        return TestEnv::wait(OrderModel::getOrderData());
    }
    int rows(const QString &table)
    {
        // A table name cannot be bound as a query parameter, so it is joined into the text;
        // callers pass fixed names only. If the query returned no row, the default values would
        // make this 0.
        return env.sql(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).value(0).toInt();
    }
};

// Puts number, name, quantity and total of each line into one string, such as "1 Falafel Wrap x2
// 10.50", so that a whole order compares at once. A missing number or quantity shows as -1 and a
// missing name as "-". The total is the net_amount from the answer.
QStringList lineSummary(const Order &order)
{
    QStringList lines;
    for (const OrderProduct &line : order.lines)
        lines << QStringLiteral("%1 %2 x%3 %4")
                     .arg(line.lineNumber.value_or(-1))
                     .arg(line.name.value_or(QStringLiteral("-")))
                     .arg(line.quantity.value_or(-1))
                     .arg(line.total);
    return lines;
}

using OrderField = std::function<QString(const Order &)>;

} // namespace

// QTest keeps data columns as meta types, so the function type must be declared as one, and the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(OrderField)

class TestCompletedOrders : public QObject
{
    Q_OBJECT

private slots:
    void linesNumberedOnlineAndFromCache()
    {
        Fixture f;
        // Two orders with equal lines show that numbering runs on from the products into the
        // combo, 1 to 3, and starts again at 1 for the next order.
        f.answer(Json::array({orderJson(41, 15, "INV-41"), orderJson(42, 16, "INV-42")}));
        const QStringList expected = {QStringLiteral("1 Falafel Wrap x2 10.50"), QStringLiteral("2 Mint Tea x1 6.83"),
                                      QStringLiteral("3 Lunch Combo x1 10.50")};

        const QList<Order> online = f.online();
        QCOMPARE(online.size(), 2);
        QCOMPARE(lineSummary(online[0]), expected);
        QCOMPARE(online[1].invoiceNumber, QStringLiteral("INV-42"));

        const RecordedRequest request = f.env.backend().requests(kGet, kOrders).constLast();
        QCOMPARE(request.queryValue(QStringLiteral("outlet")), QStringLiteral("7"));
        QCOMPARE(request.header(QStringLiteral("Authorization")), QStringLiteral("Token tok123"));

        // The lines as cached: numbered, combo last, joined to their order by id.
        QCOMPARE(f.env.sql(QStringLiteral("SELECT sNo, productId, name, order_id FROM tbl_orderproduct "
                                          "WHERE order_id = '41' ORDER BY tbl_orderproduct_id")),
                 (QList<QStringList>{
                     {"1", "5", "Falafel Wrap", "41"}, {"2", "6", "Mint Tea", "41"}, {"3", "3", "Lunch Combo", "41"}}));

        const QList<Order> offline = f.offline();
        QCOMPARE(offline.size(), 2);
        // The ticket_no column is declared TEXT, so the number is stored as "15" and parsed back
        // into an integer.
        QCOMPARE(offline[0].ticketNumber, std::optional<qint64>(15));
        QCOMPARE(offline[0].invoiceNumber, QStringLiteral("INV-41"));
        QCOMPARE(lineSummary(offline[0]), expected);
        QCOMPARE(offline[1].invoiceNumber, QStringLiteral("INV-42"));
        QCOMPARE(lineSummary(offline[1]), expected);
    }

    void valuesOnlineAndFromCache_data()
    {
        // clang-format off
        QTest::addColumn<QString>("key");
        QTest::addColumn<Json>("value");
        QTest::addColumn<OrderField>("field");
        QTest::addColumn<QString>("online");
        QTest::addColumn<QString>("offline");
        const OrderField gross = [](const Order &o) { return o.grossTotal; };
        const OrderField invoice = [](const Order &o) { return o.invoiceNumber; };
        const OrderField status = [](const Order &o) { return o.deliveryStatus; };
        const OrderField date = [](const Order &o) { return o.invoiceDate; };
        // SQLite gives a column integer affinity when its declared type contains "INT", which
        // INTERGER does. The text "10.00" is therefore stored as the integer 10, and "12.50" below
        // as 12.5, so the offline text differs from the online one.
        QTest::newRow("10.00 in a numeric column") << "gross_total" << Json("10.00") << gross << "10.00" << "10";
        QTest::newRow("12.50 in a numeric column") << "gross_total" << Json("12.50") << gross << "12.50" << "12.5";
        // Affinity converts only text that looks like a number, so "Pending" stays as it is even
        // in such a column.
        QTest::newRow("text in a numeric column") << "delivery_status" << Json("Pending") << status << "Pending" << "Pending";
        // A JSON null reads as the text "null", both straight from the answer and from the cache.
        QTest::newRow("null invoice number") << "invoice_number" << Json() << invoice << "null" << "null";
        QTest::newRow("missing invoice date") << "invoice_date" << Json() << date << "null" << "null";
        // With TEXT affinity the leading zeros survive; integer affinity would turn "0042" into
        // 42.
        QTest::newRow("number-like text in a text column") << "invoice_number" << Json("0042") << invoice << "0042" << "0042";
        // clang-format on
    }
    void valuesOnlineAndFromCache()
    {
        QFETCH(QString, key);
        QFETCH(Json, value);
        QFETCH(OrderField, field);
        QFETCH(QString, online);
        QFETCH(QString, offline);
        Fixture f;
        Json order = orderJson(41, 15, "INV-41");
        // A null value in the invoice_date row stands for a key that is absent, so the key is
        // erased. In the invoice_number row the null is really sent.
        if (value.is_null() && key == QStringLiteral("invoice_date"))
            order.erase("invoice_date");
        else
            order[key.toStdString()] = value;
        f.answer(Json::array({order}));
        // value(0) gives a default Order for an empty list, so a failed download shows up as a
        // text mismatch and not as an index out of range.
        QCOMPARE(field(f.online().value(0)), online);
        QCOMPARE(field(f.offline().value(0)), offline);
    }

    // The amount columns of tbl_orderproduct are TEXT, so "10.00" survives here while the order's
    // gross_total comes back as "10".
    void lineAmountsKeepTheirTextInTheCache()
    {
        Fixture f;
        f.answer(Json::array({orderJson(41, 15, "INV-41")}));
        f.online();
        const OrderProduct line = f.offline().value(0).lines.value(0);
        QCOMPARE(line.subtotal, QStringLiteral("10.00"));
        QCOMPARE(line.vatAmount, QStringLiteral("0.50"));
        QCOMPARE(line.quantity, std::optional<qint64>(2));
    }

    // The order's id follows its lines in the body, so the lines can get their order_id only after
    // the whole order is read. A null product still makes a numbered line, without id and name.
    // For a combo the line's own id 3 counts, and the text id in its product does no harm, though
    // the same text in a product line stops decoding.
    void keysInAnyOrderAndUnreadKeysIgnored()
    {
        Fixture f;
        // Lines before the order's id, keys that are not read (also nested
        // ones), a product line without product, a combo carrying a product.
        const QByteArray body = R"([{
            "invdetails": [
                {"id": 900, "extra": {"a": [1, {"b": null}]}, "product": {"id": 5, "name": "Falafel Wrap", "tags": ["veg"]},
                 "quantity": 2, "gross_total": "10.00", "net_amount": "10.50", "vat_amount": "0.50"},
                {"product": null, "quantity": 1, "gross_total": "1.00", "net_amount": "1.05", "vat_amount": "0.05"}],
            "combo_invdetails": [
                {"id": 3, "combo": "Lunch Combo", "product": {"id": "ignored"}, "quantity": 1,
                 "gross_total": "10.00", "net_amount": "10.50", "vat_amount": "0.50"}],
            "customer": {"name": "Ali", "phones": ["1", "2"]}, "paid": true, "rating": 4.5,
            "id": 41, "invoice_number": "INV-41", "payment_status": "Paid", "invoice_date": "2024-05-01",
            "ticket_no": 15, "delivery_status": "Delivered", "discount": "0.00", "paytype": "Cash",
            "gross_total": "21.00", "net_total": "22.05", "vat_amount": "1.05"}])";
        f.env.backend().on(kGet, kOrders, 200, body);
        const QList<Order> online = f.online();
        QCOMPARE(online.size(), 1);
        const QStringList expected = {QStringLiteral("1 Falafel Wrap x2 10.50"), QStringLiteral("2 - x1 1.05"),
                                      QStringLiteral("3 Lunch Combo x1 10.50")};
        QCOMPARE(lineSummary(online[0]), expected);
        QCOMPARE(online[0].ticketNumber, std::optional<qint64>(15));
        QCOMPARE(f.env.sql(QStringLiteral(
                     "SELECT sNo, productId, order_id FROM tbl_orderproduct ORDER BY tbl_orderproduct_id")),
                 (QList<QStringList>{{"1", "5", "41"}, {"2", "NULL", "41"}, {"3", "3", "41"}}));
        QCOMPARE(lineSummary(f.offline().value(0)), expected);
    }

    void unusableAnswerKeepsTheCache_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("204") << 204 << QByteArray() << false;
        QTest::newRow("500") << 500 << QByteArray(R"({"detail":"boom"})") << false;
        QTest::newRow("401") << 401 << QByteArray(R"({"detail":"Invalid token."})") << false;
        QTest::newRow("object, not a list") << 200 << QByteArray(R"({"results":[]})") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>") << false;
        QTest::newRow("truncated list") << 200 << QByteArray(R"([{"id":1,"invoice_number":"A")") << false;
        // Reading stops at the wrong kind, but the answer as a whole is still no JSON.
        QTest::newRow("wrong kind, then broken") << 200 << QByteArray(R"([{"id":"1"},{"id":2,)") << false;
        QTest::newRow("invalid UTF-8") << 200 << QByteArray("[{\"id\":1,\"invoice_number\":\"\xff\"}]") << false;
        QTest::newRow("broken in a field not read") << 200 << QByteArray(R"([{"id":1,"extra":{"a" 1}}])") << false;
        QTest::newRow("wrong kind, then a comma missing")
            << 200 << QByteArray(R"([{"id":"1"},{"id":2 "x":1}])") << false;
        QTest::newRow("content after the list") << 200 << QByteArray("[] x") << false;
        QTest::newRow("backend unreachable") << 0 << QByteArray() << true;
    }
    void unusableAnswerKeepsTheCache()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, unreachable);
        Fixture f;
        f.answer(Json::array({orderJson(41, 15, "INV-41")}));
        QCOMPARE(f.online().size(), 1);

        if (unreachable)
            f.env.store(QStringLiteral("url"), QStringLiteral("127.0.0.1:1"));
        else
            f.env.backend().on(kGet, kOrders, status, body);
        QVERIFY(f.online().isEmpty());

        QCOMPARE(f.rows(QStringLiteral("tbl_order")), 1);
        QCOMPARE(f.rows(QStringLiteral("tbl_orderproduct")), 3);
        QCOMPARE(f.offline().value(0).invoiceNumber, QStringLiteral("INV-41"));
    }

    void emptyListEmptiesTheCache()
    {
        Fixture f;
        f.answer(Json::array({orderJson(41, 15, "INV-41")}));
        f.online();
        // An empty list is a valid answer, unlike the unusable ones above, so it replaces the
        // cached rows with none. The tables remain, which is why the offline read gives an empty
        // list and does not throw.
        f.answer(Json::array());
        QVERIFY(f.online().isEmpty());
        QCOMPARE(f.rows(QStringLiteral("tbl_order")), 0);
        QCOMPARE(f.rows(QStringLiteral("tbl_orderproduct")), 0);
        QVERIFY(f.offline().isEmpty());
    }

    void wrongKindStopsAtThatOrder_data()
    {
        QTest::addColumn<Json>("bad");
        // Each row starts from a valid order 42 and spoils one value, so a stop can only come from
        // that value.
        auto changed = [](const std::function<void(Json &)> &change) {
            Json order = orderJson(42, 16, "INV-42");
            change(order);
            return order;
        };
        // Number-like text is not converted to a number, and the next row shows that a number is
        // not accepted for text either.
        QTest::newRow("ticket number as text") << changed([](Json &o) { o["ticket_no"] = "16"; });
        QTest::newRow("gross total as number") << changed([](Json &o) { o["gross_total"] = 26.5; });
        QTest::newRow("id as text") << changed([](Json &o) { o["id"] = "42"; });
        // Beyond 64 signed bits: refused, not wrapped round to a negative number.
        QTest::newRow("ticket number beyond 64 bits")
            << changed([](Json &o) { o["ticket_no"] = std::numeric_limits<quint64>::max(); });
        // This is 9223372036854775808, one more than the largest signed 64-bit value, so it is the
        // smallest that has to be refused.
        QTest::newRow("line quantity beyond 64 bits")
            << changed([](Json &o) { o["invdetails"][1]["quantity"] = quint64(1) << 63; });
        QTest::newRow("lines as object") << changed([](Json &o) { o["invdetails"] = Json::object(); });
        QTest::newRow("line quantity as text") << changed([](Json &o) { o["invdetails"][1]["quantity"] = "1"; });
        QTest::newRow("product id as text") << changed([](Json &o) { o["invdetails"][0]["product"]["id"] = "5"; });
        QTest::newRow("combo name as number") << changed([](Json &o) { o["combo_invdetails"][0]["combo"] = 3; });
        QTest::newRow("line is not an object") << changed([](Json &o) { o["invdetails"][1] = "Mint Tea"; });
        QTest::newRow("order is not an object") << Json("INV-42");
    }
    void wrongKindStopsAtThatOrder()
    {
        QFETCH(Json, bad);
        Fixture f;
        // The bad order stands between two good ones. Orders read before it are kept; order 43 is
        // dropped although it is valid, because decoding does not resume.
        f.answer(Json::array({orderJson(41, 15, "INV-41"), bad, orderJson(43, 17, "INV-43")}));
        const QList<Order> online = f.online();
        QCOMPARE(online.size(), 1);
        QCOMPARE(online[0].invoiceNumber, QStringLiteral("INV-41"));
        // The cache holds exactly what was answered: no lines of the stopped order.
        QCOMPARE(f.rows(QStringLiteral("tbl_order")), 1);
        QCOMPARE(f.rows(QStringLiteral("tbl_orderproduct")), 3);
        const QList<Order> offline = f.offline();
        QCOMPARE(offline.size(), 1);
        QCOMPARE(offline[0].invoiceNumber, QStringLiteral("INV-41"));
        QCOMPARE(lineSummary(offline[0]), lineSummary(online[0]));
    }

    // A null is not a value of the wrong kind, so decoding goes on and all three orders are
    // returned. Only the insert of order 42 fails, and that does not fail the download. Offline
    // orders come from the rows of tbl_order, so 42 is missing there.
    void missingRequiredValueLeavesTheOrderRowOut()
    {
        Fixture f;
        Json incomplete = orderJson(42, 16, "INV-42");
        incomplete["discount"] = nullptr;
        f.answer(Json::array({orderJson(41, 15, "INV-41"), incomplete, orderJson(43, 17, "INV-43")}));
        const QList<Order> online = f.online();
        QCOMPARE(online.size(), 3);
        QCOMPARE(online[1].discount, QStringLiteral("null"));
        // Its row is refused by the NOT NULL column; its lines are cached.
        QCOMPARE(f.env.sql(QStringLiteral("SELECT id FROM tbl_order ORDER BY tbl_order_id")),
                 (QList<QStringList>{{"41"}, {"43"}}));
        QCOMPARE(
            f.env.sql(QStringLiteral("SELECT COUNT(*) FROM tbl_orderproduct WHERE order_id = '42'")).value(0).value(0),
            QStringLiteral("3"));
        QCOMPARE(f.offline().size(), 2);
    }

    void oneDownloadAtATime()
    {
        Fixture f;
        // The delay keeps the first download unfinished while the second call comes in.
        f.env.backend().on(kGet, kOrders,
                           FakeResponse{.status = 200,
                                        .body = JsonUtil::dump(
                                            Json::array({orderJson(41, 15, "INV-41"), orderJson(42, 16, "INV-42")})),
                                        .delayMs = 300});
        QList<Order> first;
        QList<Order> second;
        // The coroutine writes through a reference after it has been suspended, so the target
        // lists must outlive it. They are declared before the tasks, and the lambda captures
        // nothing.
        auto run = [](QList<Order> &into) -> QCoro::Task<> { into = co_await OrderModel::getOrderData(); };
        // A QCoro task starts running when it is called, so both calls are under way before the
        // test waits for anything.
        auto a = run(first);
        auto b = run(second);
        QTRY_COMPARE_WITH_TIMEOUT(second.size(), 2, 10000);
        QTRY_COMPARE(first.size(), 2);
        QCOMPARE(second, first);
        // Both callers got the full list from a single request: the second call joined the running
        // download.
        QCOMPARE(f.env.backend().count(kGet, kOrders), 1);
        QCOMPARE(f.rows(QStringLiteral("tbl_order")), 2);
        // Two orders with three lines each make 6 rows; writing the shared result once per caller
        // would make 12.
        QCOMPARE(f.rows(QStringLiteral("tbl_orderproduct")), 6);

        // A later call downloads again and replaces the rows.
        QCOMPARE(f.online().size(), 2);
        // Sharing lasts only as long as the download does, so this call sends a second request.
        QCOMPARE(f.env.backend().count(kGet, kOrders), 2);
        QCOMPARE(f.rows(QStringLiteral("tbl_order")), 2);
        QCOMPARE(f.rows(QStringLiteral("tbl_orderproduct")), 6);
    }

    void offlineBeforeTheFirstDownloadFails()
    {
        // Earlier tests filled a cache, yet this one must find none, so it relies on a new Fixture
        // starting with an empty database.
        Fixture f;
        f.env.setOnline(false);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TestEnv::wait(OrderModel::getOrderData()));
    }

    void cacheTablesAsDeclared()
    {
        Fixture f;
        // Creating the tables directly lets their declarations be checked without a download.
        TestEnv::wait(OrderModel::createOrder());
        TestEnv::wait(OrderModel::createOrderProduct());
        auto columns = [&](const QString &table) {
            QStringList result;
            // In a table_info row, index 1 is the column name, 2 the declared type as written and
            // 3 the NOT NULL flag, giving text such as "discount INTERGER NOT NULL".
            for (const QStringList &row : f.env.sql(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
                result << row[1] + u' ' + row[2] + (row[3] == u"1" ? QStringLiteral(" NOT NULL") : QString());
            return result.join(QStringLiteral(", "));
        };
        // The declared types decide how values are stored, so the exact spelling matters: INTERGER
        // still contains "INT" and keeps integer affinity. A change here can alter the offline
        // texts expected above.
        QCOMPARE(columns(QStringLiteral("tbl_order")),
                 QStringLiteral("tbl_order_id INTEGER, id INTERGER, invoice_number TEXT, payment_status TEXT, "
                                "invoice_date TEXT, ticket_no TEXT, delivery_status INTERGER NOT NULL, "
                                "discount INTERGER NOT NULL, paytype INTERGER NOT NULL, gross_total INTERGER NOT NULL, "
                                "net_total INTERGER NOT NULL, vat_amount INTERGER NOT NULL"));
        QCOMPARE(columns(QStringLiteral("tbl_orderproduct")),
                 QStringLiteral("tbl_orderproduct_id INTEGER, sNo INTERGER, productId TEXT, name TEXT, quantity TEXT, "
                                "subTotal TEXT, total TEXT, vatAmount TEXT, order_id TEXT"));
    }

    void readingTheCacheBack_data()
    {
        // clang-format off
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("formatError");
        QTest::newRow("quantity not an integer") << "UPDATE tbl_orderproduct SET quantity = 'two' WHERE sNo = 2" << true;
        QTest::newRow("product id not an integer") << "UPDATE tbl_orderproduct SET productId = 'P5' WHERE sNo = 1" << true;
        // The whole text must be an integer; "15a" is not cut down to 15.
        QTest::newRow("ticket not an integer") << "UPDATE tbl_order SET ticket_no = '15a'" << true;
        // NULL means the value is missing, which is allowed, while text that cannot be parsed is
        // an error.
        QTest::newRow("missing ticket") << "UPDATE tbl_order SET ticket_no = NULL" << false;
        QTest::newRow("missing product id and name") << "UPDATE tbl_orderproduct SET productId = NULL, name = NULL" << false;
        // clang-format on
    }
    void readingTheCacheBack()
    {
        QFETCH(QString, change);
        QFETCH(bool, formatError);
        Fixture f;
        f.answer(Json::array({orderJson(41, 15, "INV-41")}));
        f.online();
        // The rows are changed after a normal download, because the decoder would not let such
        // values through from an answer.
        f.env.sql(change);
        f.env.setOnline(false);
        if (formatError) {
            QVERIFY_THROWS_EXCEPTION(FormatError, TestEnv::wait(OrderModel::getOrder()));
            return;
        }
        const QList<Order> orders = TestEnv::wait(OrderModel::getOrder());
        QCOMPARE(orders.size(), 1);
        // Lines without product id and name are still returned and still belong to their order, so
        // the count stays at three.
        QCOMPARE(orders[0].lines.size(), 3);
    }
};

QTEST_MAIN(TestCompletedOrders)
#include "tst_completedorders.moc"

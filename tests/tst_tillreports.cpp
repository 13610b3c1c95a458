// The till's day: shifts, cash in and out, the X report of a worked day to
// the cent, the close (Z) with its count, variance and numbers, the orders
// that wait at the close, and bad input that changes nothing.
#include "checkoutfixture.h"
#include "escposreader.h"
#include "ocr.h"
#include "virtualprinter.h"

#include "model/cart/cart.h"
#include "model/orders/ordermodel.h"
#include "model/till/cashmoves.h"
#include "model/till/reportlayout.h"
#include "model/till/shifts.h"
#include "model/till/tillinput.h"
#include "model/till/tillrefusal.h"
#include "model/till/tillreports.h"
#include "model/printing/tillprinting.h"
#include "model/printing/tillreceipt.h"
#include "networking/installation.h"
#include "utils/cents.h"

#include <QRegularExpression>
#include <QTest>

using namespace Checkout;
using namespace Qt::StringLiterals;

namespace {

struct Sale
{
    QString payType;
    QString cash;
    QString card;
    double discount = 0; // the discounted amount
    QString orderType = QStringLiteral("Dine in");
    QString company;
};

// One order of the example cart (subtotal 25.50, VAT 1.00, total 26.50),
// less 'discount' with its VAT.
bool sell(const Sale &sale)
{
    addExampleCart();
    const double total = sale.discount > 0 ? 23.85 : 26.5;
    const double vat = sale.discount > 0 ? 0.9 : 1.0;
    return TestEnv::wait(OrderModel::placeOrder(
        PaymentDetails{sale.card, QStringLiteral("4111"), QStringLiteral("Visa"), sale.cash,
                       sale.discount > 0 ? 10.0 : 0.0, sale.discount, QStringLiteral("DISCOUNT_BY_PERCENTAGE"),
                       sale.payType, 25.5, total, vat, sale.orderType, sale.company}));
}

ShiftReport xReport()
{
    const std::optional<ShiftReport> report = TestEnv::wait(TillReports::x());
    if (!report)
        qFatal("no shift is open");
    return *report;
}

QString refusalOf(QCoro::Task<> &&task)
{
    try {
        TestEnv::wait(std::move(task));
    } catch (const TillRefusal &refusal) {
        return refusal.message();
    }
    return QStringLiteral("<not refused>");
}

template<typename T>
QCoro::Task<> discard(QCoro::Task<T> task)
{
    (void)co_await std::move(task);
}

// Everything the till keeps of its day, to see that a refusal changed nothing.
QList<QList<QStringList>> tillTables(const TestEnv &env)
{
    return {env.sql(QStringLiteral("SELECT * FROM tbl_shift")), env.sql(QStringLiteral("SELECT * FROM tbl_journal")),
            env.sql(QStringLiteral("SELECT * FROM tbl_journalcash"))};
}

DrawerCount counted(qint64 cash, qint64 card, const QList<ReportLine> &companies = {})
{
    DrawerCount count;
    count.cash = cash;
    count.card = card;
    count.companies = companies;
    return count;
}

void setVariance(qint64 cents)
{
    Installation installation = Installation::current();
    installation.closeVarianceCents = cents;
    Installation::setCurrent(installation);
}

} // namespace

class TestTillReports : public QObject
{
    Q_OBJECT

private slots:
    // A float, cash, card, cash and card, a delivery company, a discount, a
    // queued order sent later, a refused one, a cash out and a no sale: the
    // X to the cent, then the Z.
    void workedDay()
    {
        TestEnv env;
        openSession(env, 201);
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        const Shift opened = TestEnv::wait(Shifts::open(20000));
        QCOMPARE(opened.number, 1);
        QVERIFY(opened.floatCounted);

        QVERIFY(sell({"Cash", "50", "0"}));
        QVERIFY(sell({"Card", "0", "26.5", 0, "Take away"}));
        QVERIFY(sell({"Cash & card", "10", "16.5"}));
        QVERIFY(sell({"Delivery company", "0", "0", 0, "Delivery", "Talabat"}));
        QVERIFY(sell({"Cash", "30", "0", 2.55}));
        env.setOnline(false);
        QVERIFY(sell({"Cash", "26.5", "0", 0, "Take away"}));
        QVERIFY(sell({"Card", "0", "26.5"}));
        env.setOnline(true);
        env.backend().queue(QStringLiteral("POST"), kOrders, FakeResponse{.status = 201, .body = "{}", .headers = {}});
        env.backend().queue(QStringLiteral("POST"), kOrders, FakeResponse{.status = 422, .body = "{}", .headers = {}});
        TestEnv::wait(OrderModel::fetchDataBG());
        TestEnv::wait(discard(CashMoves::record(CashKind::Out, QStringLiteral("20"), QStringLiteral("Bank deposit"))));
        TestEnv::wait(discard(CashMoves::record(CashKind::NoSale, {}, {})));

        const ShiftReport x = xReport();
        QCOMPARE(x.orders, 7);
        QCOMPARE((QList<qint64>{x.gross, x.vat, x.discount, x.net}), (QList<qint64>{17850, 690, 255, 18285}));
        QCOMPARE(x.cash, (ReportLine{{}, 3, 7685}));
        QCOMPARE(x.card, (ReportLine{{}, 2, 5300}));
        QCOMPARE(x.cashAndCard, (ReportLine{{}, 1, 2650}));
        QCOMPARE((QList<qint64>{x.splitCash, x.splitCard, x.cashTotal(), x.cardTotal()}),
                 (QList<qint64>{1000, 1650, 8685, 6950}));
        QCOMPARE(x.companies, (QList<ReportLine>{{"Talabat", 1, 2650}}));
        QCOMPARE(x.orderTypes,
                 (QList<ReportLine>{{"Dine in", 4, 10335}, {"Delivery", 1, 2650}, {"Take away", 2, 5300}}));
        QCOMPARE(x.placed, (ReportLine{{}, 5, 12985}));
        QCOMPARE(x.sent, (ReportLine{{}, 1, 2650}));
        QCOMPARE(x.waiting, (ReportLine{{}, 0, 0}));
        QCOMPARE(x.setAside, (ReportLine{{}, 1, 2650}));
        QCOMPARE(x.cashOut, (ReportLine{{}, 1, 2000}));
        QCOMPARE(x.noSales, 1);
        QCOMPARE(x.expectedCash(), 26685);

        // 6.85 short: over the variance, so a reason is needed.
        const DrawerCount count = counted(26000, 6950, {{"Talabat", 0, 2650}});
        QCOMPARE(refusalOf(discard(TillReports::close(x.shift.id, count, QString()))),
                 QStringLiteral("The difference is more than 5.00: give a reason"));
        QVERIFY(TestEnv::wait(Shifts::current()).has_value());
        const ZReport z = TestEnv::wait(TillReports::close(x.shift.id, count, QStringLiteral("Tip jar")));
        QCOMPARE(z.report.shift.zNumber, 1);
        QCOMPARE(z.report.shift.closedBy, QStringLiteral("cashier1"));
        const QList<CountHead> heads = z.heads();
        QCOMPARE(heads.size(), 3);
        QCOMPARE((QList<qint64>{heads[0].expected, heads[0].counted, heads[0].difference()}),
                 (QList<qint64>{26685, 26000, -685}));
        QCOMPARE(heads[1].difference(), 0);
        QCOMPARE(heads[2].name, QStringLiteral("Talabat"));
        QVERIFY(!TestEnv::wait(Shifts::current()).has_value());

        // The stored Z reads back as it was made.
        const ZCopy copy = TestEnv::wait(TillReports::z(x.shift.id));
        QCOMPARE(copy.z.toJson(), z.toJson());
        const QList<ZReport> closes = TestEnv::wait(TillReports::closes());
        QCOMPARE(closes.size(), 1);
        QCOMPARE(ReportLayout::zName(closes[0].report.shift.zNumber, false), QStringLiteral("Z 0001"));
        QCOMPARE(ReportLayout::count(heads, true, true, false).value(3).amount, QStringLiteral("-6.85"));

        // The next sale opens shift 2 with a float of 0; its close is Z 2.
        QVERIFY(sell({"Cash", "26.5", "0"}));
        const ShiftReport second = xReport();
        QCOMPARE(second.shift.number, 2);
        QCOMPARE(second.shift.floatCents, 0);
        QVERIFY(!second.shift.floatCounted);
        QCOMPARE(second.orders, 1);
        QCOMPARE(second.expectedCash(), 2650);
        QCOMPARE(TestEnv::wait(TillReports::close(second.shift.id, counted(2650, 0), {})).report.shift.zNumber, 2);
    }

    // An order belongs to the shift it was taken in, whenever it is sent:
    // the Z lists it as waiting, a copy later says it was sent since, and the
    // next shift does not count it.
    // A cashier with an Arabic name, on the printed X: the text report
    // would print "?" for every letter (the code page has none), so it
    // prints as one image that OCR reads back, every row in its order; a
    // cash slip with an Arabic reason prints as an image too.
    void arabicCashierOnThePrintedX()
    {
        TestEnv env;
        openSession(env, 201);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        Installation installation = Installation::current();
        installation.receiptPrinter = printer.address();
        installation.receiptRollMm = 80;
        installation.tillName = u"Front"_s;
        Installation::setCurrent(installation);
        const QString cashier = u"محمد الهاشمي"_s;
        env.store(u"username"_s, cashier);
        TestEnv::wait(Shifts::open(15000));
        QVERIFY(sell({"Cash", "50", "0"}));
        const QList<ReportRow> rows = ReportLayout::x(xReport(), QDateTime::currentDateTime(), false);
        ReceiptFormat text{80, u"cp437"_s, 0};
        text.raster = ReceiptRaster::Off;
        QVERIFY(EscPosReader::read(TillReceipt::report(rows, text)).lines.filter(u" by ???? ???????"_s).size() == 1);

        QVERIFY(TestEnv::wait(TillPrinting::printReport(rows, u"X report"_s)));
        QTRY_COMPARE(printer.jobs().size(), 1);
        const EscPosPrintout printout = EscPosReader::read(printer.jobs().first());
        QCOMPARE(printout.cuts, 1);
        QVERIFY(printout.lines.isEmpty());
        QVERIFY(printout.unknown.isEmpty());
        for (const QSize &band : printout.images) {
            QCOMPARE(band.width(), 576);
            QVERIFY(band.height() <= 255);
        }
        // The cash slip takes the same road: an image, after the drawer pulse.
        installation.cashDrawer = 2;
        Installation::setCurrent(installation);
        TestEnv::wait(TillPrinting::cashSlip({0, 0, CashKind::Out, 2000, u"إيداع في البنك"_s, cashier, {}}));
        QTRY_COMPARE(printer.jobs().size(), 2);
        const EscPosPrintout slip = EscPosReader::read(printer.jobs().last());
        QCOMPARE(slip.drawerPins, QList<int>{2});
        QVERIFY(slip.lines.isEmpty());
        QVERIFY(!slip.images.isEmpty());
        QCOMPARE(slip.cuts, 1);

        const QString missing = Ocr::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        // Each row as printed: its label, count and amount on one line.
        QStringList expected;
        for (const ReportRow &row : rows)
            expected << QStringList{row.label, row.count, row.amount}.join(u' ').simplified();
        const QImage image = EscPosReader::stacked(printout.rasters);
        if (qEnvironmentVariableIsSet("TARVIK_KEEP_IMAGES"))
            image.save(qEnvironmentVariable("TARVIK_KEEP_IMAGES") + u"/x-report.png"_s);
        const QList<Ocr::Line> lines = Ocr::read(image);
        const QList<Ocr::Found> found = Ocr::foundInOrder(expected, lines, true);
        Ocr::Found read, printed;
        QStringList notFound;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            printed += Ocr::count(expected[i]);
            read += found[i];
            if (found[i].total() < Ocr::count(expected[i]).total())
                notFound << expected[i];
        }
        const qsizetype opened = expected.indexOf(QRegularExpression(u"Opened .* by .*"_s));
        QVERIFY(opened > 0);
        // The cashier's name whole, in its order; the rest as OCR reads a
        // receipt (a word missed here and there).
        QCOMPARE(found[opened].arabic, 2);
        QCOMPARE(printed.arabic, 2);
        QVERIFY2(read.other * 100 >= printed.other * 90, qPrintable(notFound.join(u"; "_s)));
    }

    void waitingOrdersStayWithTheirShift()
    {
        TestEnv env;
        openSession(env, 201);
        env.setOnline(false);
        QVERIFY(sell({"Cash", "26.5", "0"}));
        QVERIFY(sell({"Card", "0", "26.5"}));
        const ShiftReport first = xReport();
        QCOMPARE(first.waiting, (ReportLine{{}, 2, 5300}));
        QCOMPARE(ReportLayout::waitingText(first.waiting), QStringLiteral("2 orders waiting to be sent, 53.00 AED"));
        QCOMPARE(ReportLayout::waitingText({{}, 1, 11850}), QStringLiteral("1 order waiting to be sent, 118.50 AED"));
        const ZReport z = TestEnv::wait(TillReports::close(first.shift.id, counted(2650, 2650), {}));
        QCOMPARE(z.waiting.size(), 2);
        QCOMPARE(z.waiting[0].receipt, 1);

        TestEnv::wait(Shifts::open(0));
        env.setOnline(true);
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(xReport().orders, 0);
        const ZCopy copy = TestEnv::wait(TillReports::z(first.shift.id));
        const QList<ReportRow> rows = ReportLayout::z(copy.z, true, copy.stateNow, false);
        QVERIFY(rows.contains(ReportRow{ReportRow::Kind::Title, QStringLiteral("COPY"), {}, {}}));
        const QString till = Installation::current().tillName;
        QVERIFY(rows.contains(ReportRow{
            ReportRow::Kind::Detail, till + QStringLiteral(" 000001, sent since"), {}, QStringLiteral("26.50")}));
        QVERIFY(rows.contains(ReportRow{
            ReportRow::Kind::Detail, till + QStringLiteral(" 000002, sent since"), {}, QStringLiteral("26.50")}));
        // The first print of the Z says what stood at the close.
        const QList<ReportRow> original = ReportLayout::z(z, false, {}, false);
        QVERIFY(original.contains(
            ReportRow{ReportRow::Kind::Detail, till + QStringLiteral(" 000001"), {}, QStringLiteral("26.50")}));
    }

    // An order whose placement got no answer is no order of the journal: the
    // X lists it apart, as the Z does, until it is settled.
    void orderWithoutAnAnswer()
    {
        TestEnv env;
        openSession(env, 201);
        QVERIFY(sell({"Cash", "26.5", "0"}));
        env.backend().onJson(QStringLiteral("POST"), kOrders, 503, {{"busy", true}});
        addExampleCart();
        const PlacementResult unknown = TestEnv::wait(OrderModel::place(
            PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("30"), 0, 0.0,
                           QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 25.5, 26.5, 1.0}));
        QCOMPARE(unknown.outcome, PlacementOutcome::Unknown);
        ShiftReport x = xReport();
        QCOMPARE(x.orders, 1);
        QCOMPARE(x.unresolved, (ReportLine{{}, 1, 2650}));
        QCOMPARE(x.expectedCash(), 2650);
        const QList<ReportRow> rows = ReportLayout::x(x, {}, false);
        QVERIFY(rows.contains(ReportRow{ReportRow::Kind::Line, QStringLiteral("No answer yet (may be at the backend)"),
                                        QStringLiteral("1"), QStringLiteral("26.50")}));

        env.backend().onJson(QStringLiteral("POST"), kOrders, 201, {{"ok", true}});
        QCOMPARE(TestEnv::wait(OrderModel::resend(unknown.attempt)).outcome, PlacementOutcome::Placed);
        x = xReport();
        QCOMPARE(x.orders, 2);
        QCOMPARE(x.unresolved.count, 0);
        QCOMPARE(TestEnv::wait(TillReports::close(x.shift.id, counted(5300, 0), {})).report.unresolved.count, 0);
    }

    // A difference of exactly the variance needs no reason, a cent more
    // does, either way.
    void variance_data()
    {
        QTest::addColumn<qint64>("cash");
        QTest::addColumn<bool>("needsReason");
        QTest::newRow("exact") << qint64(2650) << false;
        QTest::newRow("5.00 over") << qint64(3150) << false;
        QTest::newRow("5.00 short") << qint64(2150) << false;
        QTest::newRow("5.01 over") << qint64(3151) << true;
        QTest::newRow("5.01 short") << qint64(2149) << true;
    }
    void variance()
    {
        QFETCH(qint64, cash);
        QFETCH(bool, needsReason);
        TestEnv env;
        openSession(env, 201);
        setVariance(500);
        QVERIFY(sell({"Cash", "26.5", "0"}));
        const ShiftReport x = xReport();
        const DrawerCount count = counted(cash, 0);
        QCOMPARE(ZReport::needsReason(ZReport::heads(x, count), 500), needsReason);
        if (needsReason) {
            const auto before = tillTables(env);
            QVERIFY(
                refusalOf(discard(TillReports::close(x.shift.id, count, QStringLiteral("  ")))).contains(u"reason"));
            QCOMPARE(tillTables(env), before);
        } else {
            QCOMPARE(TestEnv::wait(TillReports::close(x.shift.id, count, {})).report.shift.zNumber, 1);
        }
    }

    // Bad input is refused with its reason and changes nothing.
    void badInput_data()
    {
        QTest::addColumn<int>("what"); // 0 float, 1 cash in, 2 cash out
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative float") << 0 << "-5"
                                        << ""
                                        << "An amount cannot be negative";
        QTest::newRow("letters as float") << 0 << "abc"
                                          << ""
                                          << "Enter an amount, such as 150.00";
        QTest::newRow("float of 10^12") << 0 << "1000000000000"
                                        << ""
                                        << "The amount is too large: at most 99999999.99";
        QTest::newRow("cash in, no reason") << 1 << "50"
                                            << "   "
                                            << "Enter a reason";
        QTest::newRow("cash in of 0") << 1 << "0"
                                      << "Change"
                                      << "Enter an amount above 0.00";
        QTest::newRow("cash out, letters") << 2 << "ten"
                                           << "Bank"
                                           << "Enter an amount, such as 150.00";
        QTest::newRow("cash out, negative") << 2 << "-20"
                                            << "Bank"
                                            << "An amount cannot be negative";
        QTest::newRow("cash out of 10^12") << 2 << "1000000000000"
                                           << "Bank"
                                           << "The amount is too large: at most 99999999.99";
    }
    void badInput()
    {
        QFETCH(int, what);
        QFETCH(QString, amount);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        TestEnv env;
        openSession(env, 201);
        QVERIFY(sell({"Cash", "26.5", "0"}));
        TestEnv::wait(discard(CashMoves::record(CashKind::In, QStringLiteral("5"), QStringLiteral("Change"))));
        if (what == 0) // a float is counted for a new shift: the open one is closed first
            TestEnv::wait(discard(TillReports::close(xReport().shift.id, counted(3150, 0), {})));
        const auto before = tillTables(env);
        const auto attempt = [&]() -> QCoro::Task<> {
            if (what == 0)
                return discard(Shifts::open(TillInput::amount(amount, true)));
            return discard(CashMoves::record(what == 1 ? CashKind::In : CashKind::Out, amount, reason));
        };
        QString refused;
        try {
            refused = refusalOf(attempt());
        } catch (const TillRefusal &e) {
            refused = e.message(); // refused before any task began
        }
        QCOMPARE(refused, message);
        QCOMPARE(tillTables(env), before);
    }

    // A shift is opened once; cash control keeps sales and cash movements
    // out until a float is counted.
    void openingAndCashControl()
    {
        TestEnv env;
        openSession(env, 201);
        TestEnv::wait(discard(Shifts::open(10000)));
        QCOMPARE(refusalOf(discard(Shifts::open(5000))),
                 QStringLiteral("A shift is open already: close it before opening another"));
        TestEnv::wait(discard(TillReports::close(xReport().shift.id, counted(10000, 0), {})));
        QCOMPARE(refusalOf(discard(TillReports::close(1, counted(0, 0), {}))),
                 QStringLiteral("This shift is closed already"));

        Installation installation = Installation::current();
        installation.cashControl = true;
        Installation::setCurrent(installation);
        QCOMPARE(refusalOf(Shifts::requireForSale()),
                 QStringLiteral("Open a shift and count its float before the first sale"));
        QCOMPARE(refusalOf(discard(CashMoves::record(CashKind::NoSale, {}, {}))),
                 QStringLiteral("Open a shift and count its float before the first sale"));
        // The payment form's placement is refused, said, and sends nothing.
        Cart cart;
        addExampleCart();
        TestEnv::wait(cart.getCart());
        env.backend().clearLog();
        QVERIFY_THROWS_EXCEPTION(TillRefusal, TestEnv::wait(cart.place(PaymentDetails{})));
        QCOMPARE(env.toasts().constLast(), QStringLiteral("Open a shift and count its float before the first sale"));
        QCOMPARE(env.backend().requests().size(), 0);
        QCOMPARE(cartRows(env), 2);
        QVERIFY(!cart.isPlacing());

        TestEnv::wait(discard(Shifts::open(0)));
        TestEnv::wait(Shifts::requireForSale());
        TestEnv::wait(discard(CashMoves::record(CashKind::NoSale, {}, {})));
        QCOMPARE(xReport().noSales, 1);
    }
};

QTEST_MAIN(TestTillReports)
#include "tst_tillreports.moc"

// Kitchen tickets on a virtual kitchen printer on 127.0.0.1: the ticket's
// layout (order type, till and receipt number, time, quantities and names in
// large type, no prices); one ticket per order placed or queued, with the
// lines of the kitchen's groups; a ticket that cannot print is kept, told
// once and printed later, in order, once; a send cut off by a kill prints
// again marked as a repeat; settings that cannot be read are told at start
// and the till sells on; orders from before the kitchen printer get none.
#include "checkoutfixture.h"
#include "escposreader.h"
#include "ocr.h"
#include "virtualprinter.h"

#include "database/databasehelper.h"
#include "model/orders/ordermodel.h"
#include "model/printing/kitchenticket.h"
#include "model/printing/kitchentickets.h"
#include "model/printing/rasterbands.h"
#include "networking/installation.h"
#include "utils/tasks.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void setKitchen(const QString &printer, const QStringList &groups = {})
{
    Installation installation = Installation::current();
    installation.kitchenPrinter = printer;
    installation.kitchenGroups = groups;
    installation.tillName = u"Till-1"_s;
    installation.receiptRollMm = 80;
    Installation::setCurrent(installation);
}

QCoro::Task<bool> placeOrder(QString orderType = u"Dine in"_s)
{
    PaymentDetails payment{u"0.0"_s,  u"4111"_s, u"Visa"_s, u"26.5"_s, 0, 0.0, u"DISCOUNT_BY_PERCENTAGE"_s,
                           u"Card"_s, 25.5,      26.5,      1.0};
    payment.orderType = orderType;
    return OrderModel::placeOrder(payment);
}

// Places the example cart (2 Falafel of group 3, 1 Tea of "combo") offline.
void sell(TestEnv &env, const QString &orderType = u"Dine in"_s)
{
    Checkout::addExampleCart();
    QVERIFY(TestEnv::wait(placeOrder(orderType)));
    QVERIFY(Tasks::finish(std::chrono::seconds(30)));
    (void)env;
}

// The printed lines of each whole ticket (cut) the printer took.
QList<QStringList> tickets(const VirtualPrinter &printer)
{
    QList<QStringList> result;
    for (const QByteArray &job : printer.jobs()) {
        const EscPosPrintout printout = EscPosReader::read(job);
        if (printout.cuts == 1)
            result << printout.lines;
    }
    return result;
}

// The receipt printer's settings the tickets take: roll, code page and
// receiptRaster.
void setRaster(const QString &raster)
{
    Installation installation = Installation::current();
    installation.receiptRaster = raster;
    installation.receiptCodePage = u"cp437"_s;
    Installation::setCurrent(installation);
}

// The height of the tallest word box of the first line read with a word
// that matches 'word'.
int heightOfLineWith(const QList<Ocr::Line> &lines, const QRegularExpression &word)
{
    for (const Ocr::Line &line : lines) {
        if (!line.words.filter(word).size())
            continue;
        int height = 0;
        for (const QRect &box : line.boxes)
            height = std::max(height, box.height());
        return height;
    }
    return 0;
}

QString ticketState(TestEnv &env)
{
    return env.sql(u"SELECT group_concat(kitchenticket_state) FROM tbl_kitchenticket"_s).value(0).value(0);
}

} // namespace

class TestKitchenTickets : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        setKitchen({});
        setRaster(u"auto"_s);
    }

    void layout_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QStringList>("lines");
        const QString rule(48, u'-');
        const QStringList body{u"TAKE AWAY"_s,
                               u"Till-1 000123"_s,
                               u"2027-01-05 12:30"_s,
                               rule,
                               u"2 x Chicken Shawarma Plate"_s,
                               u"12 x Mixed grill platter with extra garlic sauce"_s,
                               u"     and pickles"_s,
                               rule};
        QTest::newRow("ticket") << false << body;
        QTest::newRow("repeat of a send cut off") << true << (QStringList{u"REPEAT: MAY HAVE PRINTED"_s} + body);
    }

    void layout()
    {
        QFETCH(bool, repeat);
        QFETCH(QStringList, lines);
        KitchenTicket ticket{
            u"Take away"_s,
            u"Till-1"_s,
            123,
            QDateTime(QDate(2027, 1, 5), QTime(12, 30)),
            {{2, u"Chicken Shawarma Plate"_s}, {12, u"Mixed grill platter with extra garlic sauce and pickles"_s}},
            repeat};
        const EscPosPrintout printout = EscPosReader::read(ticket.escPos({80, u"cp437"_s, 0}));
        QCOMPARE(printout.lines, lines);
        QCOMPARE(printout.cuts, 1);
        QVERIFY(printout.unknown.isEmpty());
        QVERIFY(printout.drawerPins.isEmpty());
    }

    // The ticket prints as an image when a text of it cannot be written in
    // the code page (receiptRaster auto), always with "on", never with
    // "off" (where the code page prints "?").
    void imageWhenTheCodePageCannot_data()
    {
        QTest::addColumn<QString>("raster");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("till");
        QTest::addColumn<bool>("image");
        // clang-format off
        QTest::newRow("auto, Latin") << u"auto"_s << u"Falafel"_s << u"Till-1"_s << false;
        QTest::newRow("auto, accents the code page has") << u"auto"_s << u"Crème brûlée"_s << u"Till-1"_s << false;
        QTest::newRow("auto, Arabic name") << u"auto"_s << u"شاورما دجاج"_s << u"Till-1"_s << true;
        QTest::newRow("auto, Arabic till") << u"auto"_s << u"Falafel"_s << u"الصندوق ١"_s << true;
        QTest::newRow("on, Latin") << u"on"_s << u"Falafel"_s << u"Till-1"_s << true;
        QTest::newRow("off, Arabic name") << u"off"_s << u"شاورما دجاج"_s << u"Till-1"_s << false;
        // clang-format on
    }
    void imageWhenTheCodePageCannot()
    {
        QFETCH(QString, raster);
        QFETCH(QString, name);
        QFETCH(QString, till);
        QFETCH(bool, image);
        const KitchenTicket ticket{u"Dine in"_s, till, 9, QDateTime(QDate(2027, 1, 5), QTime(12, 30)),
                                   {{2, name}},  false};
        ReceiptFormat format{80, u"cp437"_s, 0};
        format.raster = raster == u"on" ? ReceiptRaster::On
            : raster == u"off"          ? ReceiptRaster::Off
                                        : ReceiptRaster::Auto;
        const EscPosPrintout printout = EscPosReader::read(ticket.escPos(format));
        QCOMPARE(printout.cuts, 1);
        QVERIFY(printout.unknown.isEmpty());
        QCOMPARE(printout.lines.isEmpty(), image);
        QCOMPARE(!printout.images.isEmpty(), image);
        for (const QSize &band : printout.images) {
            QCOMPARE(band.width(), format.dots());
            QVERIFY(band.height() <= EscPos::kBandRows);
        }
        if (!image && raster == u"off")
            QVERIFY(printout.lines.contains(u"2 x ?????? ????"_s));
    }

    // An Arabic product name, through the kitchen's printer: the ticket is
    // one image that OCR reads back as printed, the order type and the lines
    // in large type as on the text ticket.
    void arabicNameReadsBack()
    {
        TestEnv env;
        env.setOnline(false);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        setKitchen(printer.address());
        setRaster(u"auto"_s);
        Checkout::addLines({{11, u"A-1"_s, u"3"_s, u"شاورما لحم مع الثوم"_s, u"10"_s, 2, u"5.0"_s},
                            {12, u"B-1"_s, u"combo"_s, u"Falafel wrap"_s, u"5.5"_s, 1, u"0.0"_s}});
        QVERIFY(TestEnv::wait(placeOrder(u"Take away"_s)));
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QTRY_COMPARE(printer.jobs().size(), 1);
        const EscPosPrintout printout = EscPosReader::read(printer.jobs().first());
        QCOMPARE(printout.cuts, 1);
        QVERIFY(printout.lines.isEmpty());
        QVERIFY(!printout.images.isEmpty());
        QCOMPARE(ticketState(env), u"printed"_s);
        const QImage image = EscPosReader::stacked(printout.rasters);
        QCOMPARE(image.width(), 576);
        if (qEnvironmentVariableIsSet("TARVIK_KEEP_IMAGES"))
            image.save(qEnvironmentVariable("TARVIK_KEEP_IMAGES") + u"/kitchen.png"_s);

        const QString missing = Ocr::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        // OCR reads a quantity and its "x" as one word ("2x").
        const QStringList expected{u"TAKE AWAY"_s, u"Till-1 000001"_s, u"2x شاورما لحم مع الثوم"_s,
                                   u"1x Falafel wrap"_s};
        const QList<Ocr::Line> lines = Ocr::read(image);
        const QList<Ocr::Found> found = Ocr::foundInOrder(expected, lines, true);
        QStringList read;
        for (const Ocr::Line &line : lines)
            read << line.words.join(u' ');
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(found[i].total() == Ocr::count(expected[i]).total(),
                     qPrintable(expected[i] + u" in: "_s + read.join(u" | "_s)));
        // Large type: the order type twice the time's height, the lines half
        // as large again.
        const int time = heightOfLineWith(lines, QRegularExpression(u"^\\d\\d:\\d\\d$"_s));
        QVERIFY2(time > 0, qPrintable(read.join(u" | "_s)));
        QVERIFY2(heightOfLineWith(lines, QRegularExpression(u"^take$"_s, QRegularExpression::CaseInsensitiveOption))
                     >= time * 17 / 10,
                 qPrintable(read.join(u" | "_s)));
        QVERIFY2(heightOfLineWith(lines, QRegularExpression(u"^falafel$"_s, QRegularExpression::CaseInsensitiveOption))
                     >= time * 13 / 10,
                 qPrintable(read.join(u" | "_s)));
    }

    // One ticket for each order placed or queued, with the lines of the
    // kitchen's groups (by id or name); an order with none gets no ticket.
    void ticketPerOrder_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("every group") << QStringList() << QStringList{u"2 x Falafel"_s, u"1 x Tea"_s};
        QTest::newRow("a group by name") << QStringList{u"grill"_s} << QStringList{u"2 x Falafel"_s};
        QTest::newRow("a group by id") << QStringList{u"combo"_s} << QStringList{u"1 x Tea"_s};
        QTest::newRow("no line of the kitchen's") << QStringList{u"7"_s} << QStringList();
    }

    void ticketPerOrder()
    {
        QFETCH(QStringList, groups);
        QFETCH(QStringList, lines);
        TestEnv env;
        env.setOnline(false);
        TestEnv::wait(DatabaseHelper::instance().insertGroup({{u"group_groupid"_s, 3}, {u"group_name"_s, u"Grill"_s}}));
        TestEnv::wait(DatabaseHelper::instance().insertGroup({{u"group_groupid"_s, 7}, {u"group_name"_s, u"Bar"_s}}));
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        setKitchen(printer.address(), groups);

        sell(env, u"Take away"_s);

        if (lines.isEmpty()) {
            QCOMPARE(ticketState(env), u"none"_s);
            QCOMPARE(printer.connections(), 0);
            return;
        }
        QTRY_COMPARE(tickets(printer).size(), 1);
        const QStringList ticket = tickets(printer).first();
        QCOMPARE(ticket.value(0), u"TAKE AWAY"_s);
        QCOMPARE(ticket.value(1), u"Till-1 000001"_s);
        QCOMPARE(ticket.filter(u" x "_s), lines);
        QVERIFY(ticket.filter(u"AED"_s).isEmpty() && ticket.filter(u"."_s).isEmpty()); // no prices
        QCOMPARE(ticketState(env), u"printed"_s);
        QCOMPARE(env.toasts(), QStringList{u"Order Created Successfully"_s});
    }

    // A ticket the printer cannot take is kept: the cashier is told once,
    // the till sells on, and once the printer is back every kept ticket
    // prints, oldest first, once.
    void keptAndRetried()
    {
        TestEnv env;
        env.setOnline(false);
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(VirtualPrinter::State::PaperOut);
        setKitchen(printer.address());

        sell(env);
        sell(env, u"Delivery"_s);
        QCOMPARE(env.toasts(),
                 (QStringList{u"Order Created Successfully"_s, u"Kitchen printer: out of paper"_s,
                              u"Order Created Successfully"_s}));
        QCOMPARE(tickets(printer).size(), 0);
        QCOMPARE(ticketState(env), u"due,due"_s);

        printer.setState(VirtualPrinter::State::Ready);
        TestEnv::wait(KitchenTickets::instance()->printDue());
        QTRY_COMPARE(tickets(printer).size(), 2);
        QCOMPARE(tickets(printer).value(0).value(1), u"Till-1 000001"_s);
        QCOMPARE(tickets(printer).value(1).value(0), u"DELIVERY"_s);
        QCOMPARE(ticketState(env), u"printed,printed"_s);
        TestEnv::wait(KitchenTickets::instance()->printDue());
        QTest::qWait(200);
        QCOMPARE(tickets(printer).size(), 2);
    }

    // What the disk says while a pass prints three kept tickets, read from
    // another connection as each of the printer's connections takes bytes:
    // the ticket on the wire is "sending" (or done) before its first byte,
    // every one before it "printed"; none is left "sending" at the end.
    void stateOnTheDiskAsItPrints()
    {
        TestEnv env;
        env.setOnline(false);
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(VirtualPrinter::State::PaperOut);
        setKitchen(printer.address());
        sell(env);
        sell(env);
        sell(env);
        QCOMPARE(ticketState(env), u"due,due,due"_s);
        printer.clear();
        printer.setState(VirtualPrinter::State::Ready);

        QStringList wrong;
        int seen = 0;
        const auto taken = connect(&printer, &VirtualPrinter::bytesReceived, this, [&] {
            const QStringList states =
                env.sql(u"SELECT group_concat(kitchenticket_state) FROM (SELECT kitchenticket_state FROM "
                        "tbl_kitchenticket ORDER BY kitchenticket_journal)"_s)
                    .value(0)
                    .value(0)
                    .split(u',');
            const int onTheWire = printer.connections() - 1;
            ++seen;
            for (int i = 0; i < onTheWire; ++i)
                if (states.value(i) != u"printed")
                    wrong << u"ticket %1 is \"%2\" while ticket %3 prints"_s.arg(i + 1)
                                 .arg(states.value(i))
                                 .arg(onTheWire + 1);
            const QString own = states.value(onTheWire);
            if (own != u"sending" && own != u"printed")
                wrong << u"ticket %1 is \"%2\" as its bytes arrive"_s.arg(onTheWire + 1).arg(own);
        });
        const auto disconnect = qScopeGuard([taken] { QObject::disconnect(taken); });

        TestEnv::wait(KitchenTickets::instance()->printDue());
        QTRY_COMPARE(tickets(printer).size(), 3);
        QCOMPARE(printer.connections(), 3);
        QVERIFY(seen >= 3);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; ")));
        QCOMPARE(ticketState(env), u"printed,printed,printed"_s);
        QVERIFY(tickets(printer).value(0).value(0) != u"REPEAT: MAY HAVE PRINTED"_s);
    }

    // After a restart: a ticket still due prints as it is; one whose send
    // was cut off ("sending" on the disk) prints marked as a repeat.
    void restartPrintsWhatWasLeft()
    {
        TestEnv env;
        env.setOnline(false);
        env.setTimeouts(1000, 1000);
        setKitchen(u"tcp://127.0.0.1:1"_s);
        sell(env);
        sell(env);
        QCOMPARE(ticketState(env), u"due,due"_s);
        env.sql(u"UPDATE tbl_kitchenticket SET kitchenticket_state = 'sending' WHERE kitchenticket_journal = "
                "(SELECT MIN(kitchenticket_journal) FROM tbl_kitchenticket)"_s);

        VirtualPrinter printer;
        QVERIFY(printer.listen());
        setKitchen(printer.address());
        QVERIFY(TestEnv::wait(KitchenTickets::instance()->drain(std::chrono::seconds(20))));
        QTRY_COMPARE(tickets(printer).size(), 2);
        QCOMPARE(tickets(printer).value(0).value(0), u"REPEAT: MAY HAVE PRINTED"_s);
        QCOMPARE(tickets(printer).value(1).value(0), u"DINE IN"_s);
    }

    // Settings that cannot be read are told at start with the key's name;
    // the till sells on.
    void settingsToldAtStart_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("printer address")
            << QByteArray("kitchenPrinter=lp0\n")
            << QStringList{u"Kitchen printer: kitchenPrinter \"lp0\" cannot be read; no kitchen tickets"_s};
        QTest::newRow("group not in the catalogue")
            << QByteArray("kitchenPrinter=tcp://127.0.0.1:1\nkitchenGroups=Grill, Desserts\n")
            << QStringList{u"Kitchen printer: kitchenGroups names no product group \"Desserts\""_s};
        QTest::newRow("all known") << QByteArray("kitchenPrinter=tcp://127.0.0.1:1\nkitchenGroups=3,Bar\n")
                                   << QStringList();
    }

    void settingsToldAtStart()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, told);
        TestEnv env;
        env.setOnline(false);
        TestEnv::wait(DatabaseHelper::instance().insertGroup({{u"group_groupid"_s, 3}, {u"group_name"_s, u"Grill"_s}}));
        TestEnv::wait(DatabaseHelper::instance().insertGroup({{u"group_groupid"_s, 7}, {u"group_name"_s, u"Bar"_s}}));
        QTemporaryDir dir;
        QFile file(dir.filePath(u"tarvik.ini"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[installation]\n" + lines);
        file.close();
        Installation::setCurrent(Installation::fromFile(file.fileName(), Installation::current()));

        QCOMPARE(TestEnv::wait(KitchenTickets::checkSettings()), told);
        QCOMPARE(env.toasts(), told);
        Checkout::addExampleCart();
        QVERIFY(TestEnv::wait(placeOrder()));
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QCOMPARE(env.queuedKeys().size(), 1);
    }

    // The orders placed before the kitchen printer was set get no ticket.
    void onlyOrdersFromThenOn()
    {
        TestEnv env;
        env.setOnline(false);
        setKitchen({});
        sell(env);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        setKitchen(printer.address());
        sell(env);
        QTRY_COMPARE(tickets(printer).size(), 1);
        QCOMPARE(tickets(printer).value(0).value(1), u"Till-1 000002"_s);
        QCOMPARE(ticketState(env), u"printed"_s);
    }
};

QTEST_MAIN(TestKitchenTickets)
#include "tst_kitchentickets.moc"

// Kitchen tickets on a virtual kitchen printer on 127.0.0.1: the ticket's
// layout (order type, till and receipt number, time, quantities and names in
// large type, no prices); one ticket per order placed or queued, with the
// lines of the kitchen's groups; a ticket that cannot print is kept, told
// once and printed later, in order, once; a send cut off by a kill prints
// again marked as a repeat; settings that cannot be read are told at start
// and the till sells on; orders from before the kitchen printer get none.
#include "checkoutfixture.h"
#include "escposreader.h"
#include "virtualprinter.h"

#include "database/databasehelper.h"
#include "model/orders/ordermodel.h"
#include "model/printing/kitchenticket.h"
#include "model/printing/kitchentickets.h"
#include "networking/installation.h"
#include "utils/tasks.h"

#include <QFile>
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

QString ticketState(TestEnv &env)
{
    return env.sql(u"SELECT group_concat(kitchenticket_state) FROM tbl_kitchenticket"_s).value(0).value(0);
}

} // namespace

class TestKitchenTickets : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setKitchen({}); }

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

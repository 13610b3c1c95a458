// Receipts through a real CUPS server (cupsd on 127.0.0.1, started by the
// test, raw queues on a loopback sink): the receipt arrives unaltered; a
// stopped queue, a stopped server and a queue the server does not have each
// say what they are, keep the receipt, and leave the till selling; "Print
// Again" then prints it once. The check at start tells a typo in the queue's
// name from an outage.
#include "checkoutfixture.h"
#include "cupsserver.h"
#include "escposreader.h"

#include "model/orders/ordermodel.h"
#include "model/printing/escposreceipt.h"
#include "model/printing/receiptprinting.h"
#include "networking/installation.h"
#include "utils/tasks.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void setPrinter(const QString &queue)
{
    Installation installation = Installation::current();
    installation.receiptPrinter = u"cups://"_s + queue;
    installation.printAfterPay = true;
    installation.receiptRollMm = 58;
    Installation::setCurrent(installation);
}

Order smallOrder()
{
    Order order;
    order.invoiceNumber = u"INV-7"_s;
    order.invoiceDate = u"2026-12-16"_s;
    order.payType = u"Card"_s;
    order.grossTotal = u"5.50"_s;
    order.vatAmount = u"0.00"_s;
    order.discount = u"0.00"_s;
    order.netTotal = u"5.50"_s;
    order.lines = {{1, u"Tea"_s, 1, u"5.50"_s, u"0.00"_s, u"5.50"_s}};
    return order;
}

QCoro::Task<bool> placeCardOrder()
{
    return OrderModel::placeOrder(PaymentDetails{u"0.0"_s, u"4111"_s, u"Visa"_s, u"26.5"_s, 0, 0.0,
                                                 u"DISCOUNT_BY_PERCENTAGE"_s, u"Card"_s, 25.5, 26.5, 1.0});
}

enum class Fault { None, StoppedQueue, StoppedServer, UnknownQueue };

} // namespace

class TestCupsPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (CupsServer::program().isEmpty())
            QSKIP("cupsd is not installed (scripts/setup installs cups-daemon)");
    }

    void cleanup() { ReceiptPrinting::instance()->forgetForTesting(); }

    void receiptThroughCups_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("toast"); // empty: printed
        QTest::newRow("raw queue") << Fault::None << QString();
        QTest::newRow("stopped queue") << Fault::StoppedQueue << u"Receipt printer: offline"_s;
        QTest::newRow("stopped server") << Fault::StoppedServer << u"Receipt printer: not reachable"_s;
        QTest::newRow("unknown queue") << Fault::UnknownQueue << u"Receipt printer: no such print queue"_s;
    }

    void receiptThroughCups()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, toast);
        TestEnv env;
        env.setOnline(false);
        env.setTimeouts(2000, 2000);
        CupsServer cups({{u"Receipts"_s, CupsServer::Queue::Idle}, {u"Paused"_s, CupsServer::Queue::Stopped}});
        QVERIFY(cups.start());
        const QString queue = fault == Fault::StoppedQueue ? u"Paused"_s
            : fault == Fault::UnknownQueue                 ? u"Reciepts"_s
                                                           : u"Receipts"_s;
        setPrinter(queue);
        if (fault == Fault::StoppedServer)
            cups.stop();
        const QByteArray receipt = EscPos::receipt(smallOrder(), {}, {58, u"cp437"_s, 0});

        const PrinterState state = TestEnv::wait(ReceiptPrinting::instance()->printOrder(smallOrder(), false));
        // The till sells on: the next order is queued and its receipt tried.
        Checkout::addExampleCart();
        QVERIFY(TestEnv::wait(placeCardOrder()));
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QCOMPARE(env.queuedKeys().size(), 1);

        if (toast.isEmpty()) {
            QCOMPARE(state, PrinterState::Ready);
            QCOMPARE(env.toasts(), QStringList{u"Order Created Successfully"_s});
            // The bytes arrive as they were sent, the order's receipt after.
            QTRY_VERIFY(cups.received(queue).size() > receipt.size());
            QVERIFY(cups.received(queue).startsWith(receipt));
            QCOMPARE(EscPosReader::read(cups.received(queue)).cuts, 2);
            return;
        }
        QVERIFY(state != PrinterState::Ready);
        QCOMPARE(env.toasts(), (QStringList{toast, u"Order Created Successfully"_s, toast}));
        QCOMPARE(ReceiptPrinting::instance()->keptCount(), 2);
        QCOMPARE(cups.received(queue), QByteArray());
        if (fault == Fault::UnknownQueue)
            return;

        // Once the queue or the server is back, "Print Again" prints both
        // receipts, each once, however often it is tapped.
        if (fault == Fault::StoppedServer)
            QVERIFY(cups.start());
        else
            QVERIFY(cups.resume(queue));
        Tasks::detach(ReceiptPrinting::instance()->printAgain(), u"first tap"_s);
        Tasks::detach(ReceiptPrinting::instance()->printAgain(), u"second tap"_s);
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QVERIFY(!ReceiptPrinting::instance()->hasKept());
        QTRY_COMPARE(EscPosReader::read(cups.received(queue)).cuts, 2);
        QVERIFY(cups.received(queue).startsWith(receipt));
        QTest::qWait(500);
        QCOMPARE(EscPosReader::read(cups.received(queue)).cuts, 2);
    }

    // At start a queue the server does not have is told with the setting's
    // name; a server that is down is told as such; a queue that is there
    // says nothing and prints nothing.
    void queueCheckedAtStart_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("toast");
        QTest::newRow("queue there") << u"Receipts"_s << true << QString();
        QTest::newRow("typo in the name")
            << u"Reciepts"_s << true << u"Receipt printer: the print server has no queue Reciepts (receiptPrinter)"_s;
        QTest::newRow("server down") << u"Receipts"_s << false
                                     << u"Receipt printer: the print server cannot be reached (receiptPrinter)"_s;
    }

    void queueCheckedAtStart()
    {
        QFETCH(QString, queue);
        QFETCH(bool, serverUp);
        QFETCH(QString, toast);
        TestEnv env;
        env.setTimeouts(2000, 2000);
        CupsServer cups({{u"Receipts"_s, CupsServer::Queue::Idle}});
        if (serverUp)
            QVERIFY(cups.start());
        setPrinter(queue);

        TestEnv::wait(ReceiptPrinting::checkPrinter());
        QCOMPARE(env.toasts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(cups.received(u"Receipts"_s), QByteArray());
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cupsprinting.moc"

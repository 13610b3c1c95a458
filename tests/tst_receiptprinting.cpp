// Receipts on the till's receipt printer, against the virtual printer on
// 127.0.0.1: the status asked before each receipt and what the cashier is
// told (over TCP and over a serial line), the receipt kept for "Print
// Again", bounded waits on a printer that stalls or is not there, and the
// receipt and drawer after an order is placed.
#include "checkoutfixture.h"
#include "escposreader.h"
#include "virtualprinter.h"

#include "model/printing/escposreceipt.h"
#include "model/orders/ordermodel.h"
#include "model/printing/receiptprinting.h"
#include "networking/installation.h"
#include "utils/tasks.h"

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <pty.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void setPrinter(const QString &address, bool afterPay = false, int drawer = 0)
{
    Installation installation = Installation::current();
    installation.receiptPrinter = address;
    installation.printAfterPay = afterPay;
    installation.cashDrawer = drawer;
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

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

QCoro::Task<bool> placeCashOrCard(QString payType)
{
    return OrderModel::placeOrder(PaymentDetails{u"0.0"_s, u"4111"_s, u"Visa"_s, u"26.5"_s, 0, 0.0,
                                                 u"DISCOUNT_BY_PERCENTAGE"_s, payType, 25.5, 26.5, 1.0});
}

// The printer's states, each with what the cashier is told ("" for none).
void statusRows()
{
    QTest::addColumn<VirtualPrinter::State>("state");
    QTest::addColumn<QString>("toast");
    QTest::newRow("ready") << VirtualPrinter::State::Ready << QString();
    QTest::newRow("paper out") << VirtualPrinter::State::PaperOut << u"Receipt printer: out of paper"_s;
    QTest::newRow("cover open") << VirtualPrinter::State::CoverOpen << u"Receipt printer: cover open"_s;
    QTest::newRow("offline") << VirtualPrinter::State::Offline << u"Receipt printer: offline"_s;
    QTest::newRow("no answer") << VirtualPrinter::State::Silent << u"Receipt printer: offline"_s;
}

// A receipt printer on a serial line: the far end of a pseudo-terminal,
// answering the status request (DLE EOT 1, 2, 4) in a chosen state and
// keeping every other byte.
class SerialPrinter
{
public:
    explicit SerialPrinter(VirtualPrinter::State state)
        : m_state(state)
    {
        char name[256] = {};
        m_ok = ::openpty(&m_far, &m_near, name, nullptr, nullptr) == 0;
        m_path = QString::fromLocal8Bit(name);
        if (!m_ok)
            return;
        // The near end stays open, so the line stays up between the
        // client's opens.
        m_notifier = std::make_unique<QSocketNotifier>(m_far, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { take(); });
    }
    ~SerialPrinter()
    {
        m_notifier.reset();
        if (m_ok) {
            ::close(m_far);
            ::close(m_near);
        }
    }
    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] QString address() const { return m_path + u"@19200"_s; }
    [[nodiscard]] QByteArray received() const { return m_received; }
    [[nodiscard]] int statusRequests() const { return m_statusRequests; }

private:
    void take()
    {
        char buffer[4096];
        const ssize_t got = ::read(m_far, buffer, sizeof buffer);
        if (got <= 0)
            return;
        m_pending.append(buffer, got);
        const QByteArray request = PrinterLink::statusRequest();
        while (m_pending.startsWith(request)) {
            m_pending.remove(0, request.size());
            m_statusRequests += 3;
            if (m_state != VirtualPrinter::State::Silent) {
                const QByteArray answer = VirtualPrinter::statusBytes(m_state);
                QVERIFY(::write(m_far, answer.constData(), size_t(answer.size())) == answer.size());
            }
        }
        if (m_pending.size() >= request.size() || !request.startsWith(m_pending)) {
            m_received += m_pending;
            m_pending.clear();
        }
    }

    VirtualPrinter::State m_state;
    bool m_ok = false;
    int m_far = -1;
    int m_near = -1;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_pending;
    QByteArray m_received;
    int m_statusRequests = 0;
};

} // namespace

class TestReceiptPrinting : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        ReceiptPrinting::instance()->forget();
        setPrinter({});
    }

    // Before a receipt the printer is asked its state; anything but ready
    // tells the cashier, sends no receipt and keeps it; "Print Again" then
    // prints exactly the kept receipt.
    void statusBeforeReceipt_data() { statusRows(); }

    void statusBeforeReceipt()
    {
        QFETCH(VirtualPrinter::State, state);
        QFETCH(QString, toast);
        TestEnv env;
        env.setTimeouts(2000, 2000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(state);
        setPrinter(printer.address());
        ReceiptPrinting &printing = *ReceiptPrinting::instance();
        QSignalSpy kept(&printing, &ReceiptPrinting::keptChanged);

        const PrinterState answer = TestEnv::wait(printing.printOrder(smallOrder(), false));

        QTRY_COMPARE(printer.connections(), 1);
        QCOMPARE(printer.statusRequests(), 3);
        const QByteArray receipt = EscPos::receipt(smallOrder(), {}, {58, u"cp437"_s, 0});
        if (toast.isEmpty()) {
            QCOMPARE(answer, PrinterState::Ready);
            QTRY_COMPARE(printer.received(), receipt);
            QCOMPARE(env.toasts(), QStringList());
            QVERIFY(!printing.hasKept());
            return;
        }
        QVERIFY(answer != PrinterState::Ready);
        QCOMPARE(env.toasts(), QStringList{toast});
        QVERIFY(printing.hasKept());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(printer.received(), QByteArray());

        printer.setState(VirtualPrinter::State::Ready);
        QCOMPARE(TestEnv::wait(printing.printAgain()), PrinterState::Ready);
        QTRY_COMPARE(printer.received(), receipt);
        QVERIFY(!printing.hasKept());
    }

    // A printer on a serial line is asked its state the same way, and gets
    // the receipt only when it answers ready.
    void serialStatus_data() { statusRows(); }

    void serialStatus()
    {
        QFETCH(VirtualPrinter::State, state);
        QFETCH(QString, toast);
        TestEnv env;
        env.setTimeouts(1000, 1000);
        SerialPrinter printer(state);
        QVERIFY(printer.ok());
        setPrinter(printer.address());

        const PrinterState answer = TestEnv::wait(ReceiptPrinting::instance()->printOrder(smallOrder(), false));

        QCOMPARE(printer.statusRequests(), 3);
        if (toast.isEmpty()) {
            QCOMPARE(answer, PrinterState::Ready);
            QTRY_COMPARE(printer.received(), EscPos::receipt(smallOrder(), {}, {58, u"cp437"_s, 0}));
            QCOMPARE(env.toasts(), QStringList());
            return;
        }
        QVERIFY(answer != PrinterState::Ready);
        QCOMPARE(env.toasts(), QStringList{toast});
        QVERIFY(ReceiptPrinting::instance()->hasKept());
        QCOMPARE(printer.received(), QByteArray());
    }

    // A printer that cannot be reached, by any kind of address: told, kept,
    // and the wait is bounded.
    void unreachablePrinter_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("tcp, nothing listening") << u"tcp://127.0.0.1:%1"_s.arg(closedPort());
        QTest::newRow("device file missing") << u"/dev/tarvik-no-such-printer"_s;
        QTest::newRow("serial port missing") << u"/dev/tarvik-no-such-port@19200"_s;
        QTest::newRow("cups, no print server") << u"cups://Receipts"_s;
    }

    void unreachablePrinter()
    {
        QFETCH(QString, address);
        TestEnv env;
        env.setTimeouts(2000, 2000);
        // libcups asks this server; nothing listens there.
        qputenv("CUPS_SERVER", u"127.0.0.1:%1"_s.arg(closedPort()).toLatin1());
        setPrinter(address);

        const PrinterState answer = TestEnv::wait(ReceiptPrinting::instance()->printOrder(smallOrder(), false));
        qunsetenv("CUPS_SERVER");

        QCOMPARE(answer, PrinterState::Unreachable);
        QCOMPARE(env.toasts(), QStringList{u"Receipt printer: not reachable"_s});
        QVERIFY(ReceiptPrinting::instance()->hasKept());
    }

    // A printer that stalls (takes the connection, then neither reads nor
    // answers) costs the status bound, not a hung till; once it recovers,
    // "Print Again" prints the receipt.
    void stalledPrinter()
    {
        TestEnv env;
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setStalled(true);
        setPrinter(printer.address());

        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->printOrder(smallOrder(), false)), PrinterState::Offline);
        QCOMPARE(env.toasts(), QStringList{u"Receipt printer: offline"_s});

        printer.setStalled(false);
        printer.clear();
        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->printAgain()), PrinterState::Ready);
        QTRY_COMPARE(EscPosReader::read(printer.received()).lines.filter(u"Tea"_s).size(), 1);
    }

    // After "Validate And Pay": the receipt when printAfterPay is set, the
    // drawer pulse on a sale that takes cash (with the receipt, or alone).
    void afterPlacement_data()
    {
        QTest::addColumn<QString>("payType");
        QTest::addColumn<bool>("afterPay");
        QTest::addColumn<int>("drawer");
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QList<int>>("pulses");

        QTest::newRow("cash, receipt and drawer") << u"Cash"_s << true << 2 << true << QList<int>{2};
        QTest::newRow("cash and card, receipt and drawer") << u"Cash & card"_s << true << 5 << true << QList<int>{5};
        QTest::newRow("card, receipt only") << u"Card"_s << true << 2 << true << QList<int>{};
        QTest::newRow("cash, no drawer set") << u"Cash"_s << true << 0 << true << QList<int>{};
        QTest::newRow("cash, drawer alone") << u"Cash"_s << false << 5 << false << QList<int>{5};
        QTest::newRow("card, nothing") << u"Card"_s << false << 2 << false << QList<int>{};
    }

    void afterPlacement()
    {
        QFETCH(QString, payType);
        QFETCH(bool, afterPay);
        QFETCH(int, drawer);
        QFETCH(bool, receipt);
        QFETCH(QList<int>, pulses);
        TestEnv env;
        env.setOnline(false);
        Checkout::addExampleCart();
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        setPrinter(printer.address(), afterPay, drawer);

        QVERIFY(TestEnv::wait(placeCashOrCard(payType)));
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));

        const bool anything = receipt || !pulses.isEmpty();
        if (anything)
            QTRY_COMPARE(printer.jobs().size(), 1);
        else
            QCOMPARE(printer.connections(), 0);
        const EscPosPrintout printout = EscPosReader::read(printer.received());
        QCOMPARE(printout.drawerPins, pulses);
        QCOMPARE(printout.cuts, receipt ? 1 : 0);
        if (!receipt)
            return;
        // The till and its receipt number, where the order key was.
        QVERIFY(printout.lines.contains(u"Receipt: "_s + Installation::current().tillName + u" 000001"_s));
        QVERIFY(printout.lines.filter(u"Inv.:"_s).isEmpty());
        QVERIFY(printout.lines.contains(u"Tr. mode: "_s + payType));
        QCOMPARE(printout.lines.filter(u"Falafel"_s).value(0).simplified(), u"Falafel 2 20.00"_s);
        QCOMPARE(printout.lines.filter(u"Tea"_s).value(0).simplified(), u"Tea 1 5.50"_s);
        QCOMPARE(printout.lines.filter(u"Net total:"_s).value(0).simplified(), u"Net total: 26.50 AED"_s);
        QCOMPARE(printout.lines.filter(u"VAT :"_s).value(0).simplified(), u"VAT : 1.00 AED"_s);
    }

    // The order never waits for the printer: placed and queued whatever the
    // printer does, the cashier told both.
    void orderIsNotHeldBackByThePrinter()
    {
        TestEnv env;
        env.setOnline(false);
        env.setTimeouts(1000, 1000);
        Checkout::addExampleCart();
        setPrinter(u"tcp://127.0.0.1:%1"_s.arg(closedPort()), true, 2);

        QVERIFY(TestEnv::wait(placeCashOrCard(u"Cash"_s)));
        QCOMPARE(env.queuedKeys().size(), 1);
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QCOMPARE(env.toasts(), QStringList({u"Order Created Successfully"_s, u"Receipt printer: not reachable"_s}));
        QVERIFY(ReceiptPrinting::instance()->hasKept());
    }

    // "Open Drawer" with no sale: the pulse alone; nothing without a drawer.
    void openDrawer()
    {
        TestEnv env;
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        setPrinter(printer.address(), false, 5);
        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->openDrawer()), PrinterState::Ready);
        QTRY_COMPARE(printer.received(), EscPos::drawerPulse(5));

        printer.clear();
        setPrinter(printer.address(), false, 0);
        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->openDrawer()), PrinterState::Unreachable);
        QCOMPARE(printer.connections(), 0);
    }
};

QTEST_MAIN(TestReceiptPrinting)
#include "tst_receiptprinting.moc"

// Receipts on the till's receipt printer, against the virtual printer on
// 127.0.0.1: the status asked before each receipt and what the cashier is
// told (over TCP and over a serial line), the receipts kept for "Print
// Again", bounded waits on a printer that stalls or is not there, the
// receipt and drawer after an order is placed, the drawer whatever the
// paper, one printer's jobs in turn on a thread of its own, the serial
// line's settings and the logo made once.
#include "checkoutfixture.h"
#include "escposreader.h"
#include "virtualprinter.h"

#include "model/offthread.h"
#include "model/orders/ordermodel.h"
#include "model/printing/escposreceipt.h"
#include "model/printing/receiptlogo.h"
#include "model/printing/receiptprinting.h"
#include "networking/installation.h"
#include "utils/notices.h"
#include "utils/tasks.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <pty.h>
#include <termios.h>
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

// Installation settings as an installer writes them, over the current ones.
void useSettings(const QByteArray &lines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tarvik.ini"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[installation]\n" + lines);
    file.close();
    Installation::setCurrent(Installation::fromFile(path, Installation::current()));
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
    // The line's settings as the client left them.
    [[nodiscard]] termios settings() const
    {
        termios line{};
        ::tcgetattr(m_near, &line);
        return line;
    }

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
        ReceiptPrinting::instance()->forgetForTesting();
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

    // The drawer is on the printer's drawer port and opens without paper:
    // whatever the printer answers (or if it does not answer), a cash sale
    // and "Open Drawer" send the pulse the printer carries out at once, and
    // the receipt waits to be printed again.
    void drawerOpensWhateverThePaper_data()
    {
        QTest::addColumn<VirtualPrinter::State>("state");
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("toast");
        const QList<std::pair<VirtualPrinter::State, QString>> states{
            {VirtualPrinter::State::PaperOut, u"Receipt printer: out of paper"_s},
            {VirtualPrinter::State::CoverOpen, u"Receipt printer: cover open"_s},
            {VirtualPrinter::State::Offline, u"Receipt printer: offline"_s},
            {VirtualPrinter::State::Silent, u"Receipt printer: offline"_s}};
        for (const auto &[state, toast] : states) {
            const QString name = toast.mid(toast.indexOf(u':') + 2);
            const bool silent = state == VirtualPrinter::State::Silent;
            QTest::addRow("cash sale, %s", qPrintable(silent ? u"no answer"_s : name)) << state << true << toast;
            QTest::addRow("Open Drawer, %s", qPrintable(silent ? u"no answer"_s : name)) << state << false << toast;
        }
    }

    void drawerOpensWhateverThePaper()
    {
        QFETCH(VirtualPrinter::State, state);
        QFETCH(bool, sale);
        QFETCH(QString, toast);
        TestEnv env;
        env.setOnline(false);
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(state);
        setPrinter(printer.address(), true, 2);

        if (sale) {
            Checkout::addExampleCart();
            QVERIFY(TestEnv::wait(placeCashOrCard(u"Cash"_s)));
            QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        } else {
            QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->openDrawer()) == PrinterState::Ready, false);
        }

        QTRY_COMPARE(printer.jobs().size(), 1);
        const EscPosPrintout printout = EscPosReader::read(printer.received());
        QCOMPARE(printout.drawerPins, QList<int>{2});
        QCOMPARE(printout.cuts, 0);
        QVERIFY(env.toasts().contains(toast));
        QCOMPARE(ReceiptPrinting::instance()->hasKept(), sale);
    }

    // A printer behind a one-way print server never answers a status
    // request: with receiptStatus=off it is not asked, and prints.
    void oneWayPrinterPrintsUnasked()
    {
        TestEnv env;
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(VirtualPrinter::State::Silent);
        setPrinter(printer.address());
        useSettings("receiptStatus=off\n");

        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->printOrder(smallOrder(), false)), PrinterState::Ready);
        QTRY_COMPARE(printer.jobs().size(), 1);
        QCOMPARE(printer.statusRequests(), 0);
        QCOMPARE(EscPosReader::read(printer.received()).cuts, 1);
        QCOMPARE(env.toasts(), QStringList());
    }

    // A receipt printed again never opens the drawer, and two quick taps on
    // "Print Again" print it once.
    void printAgainPrintsOnceWithoutTheDrawer()
    {
        TestEnv env;
        env.setOnline(false);
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(VirtualPrinter::State::PaperOut);
        setPrinter(printer.address(), true, 2);
        Checkout::addExampleCart();
        QVERIFY(TestEnv::wait(placeCashOrCard(u"Cash"_s)));
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QVERIFY(ReceiptPrinting::instance()->hasKept());
        QTRY_COMPARE(printer.jobs().size(), 1);

        printer.setState(VirtualPrinter::State::Ready);
        printer.clear();
        Tasks::detach(ReceiptPrinting::instance()->printAgain(), u"first tap"_s);
        Tasks::detach(ReceiptPrinting::instance()->printAgain(), u"second tap"_s);
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));

        QTRY_COMPARE(printer.jobs().size(), 1);
        const EscPosPrintout printout = EscPosReader::read(printer.received());
        QCOMPARE(printout.cuts, 1);
        QCOMPARE(printout.drawerPins, QList<int>());
        QVERIFY(!ReceiptPrinting::instance()->hasKept());
    }

    // Every receipt that did not print is kept, and "Print Again" prints
    // them all, oldest first.
    void everyFailedReceiptIsKept()
    {
        TestEnv env;
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(VirtualPrinter::State::CoverOpen);
        setPrinter(printer.address());
        Order first = smallOrder();
        Order second = smallOrder();
        second.invoiceNumber = u"INV-8"_s;
        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->printOrder(first, false)), PrinterState::CoverOpen);
        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->printOrder(second, false)), PrinterState::CoverOpen);

        printer.setState(VirtualPrinter::State::Ready);
        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->printAgain()), PrinterState::Ready);
        QTRY_COMPARE(printer.jobs().size(), 2);
        const QStringList lines = EscPosReader::read(printer.received()).lines;
        QCOMPARE(lines.filter(u"Inv.: "_s), (QStringList{u"Inv.: INV-7"_s, u"Inv.: INV-8"_s}));
        QVERIFY(!ReceiptPrinting::instance()->hasKept());
    }

    // A receipt that did not print is on the disk, byte for byte, when the
    // cashier is told; printed again or dismissed, it is gone from there
    // too; reading the disk again finds nothing twice.
    void keptOnTheDiskBeforeTheCashierIsTold()
    {
        TestEnv env;
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(VirtualPrinter::State::PaperOut);
        setPrinter(printer.address());
        ReceiptPrinting &printing = *ReceiptPrinting::instance();
        QStringList onDiskWhenTold;
        const auto told = connect(Notices::instance(), &Notices::posted, this, [&] {
            onDiskWhenTold << env.sql(u"SELECT COUNT(*) FROM tbl_keptreceipt"_s).value(0).value(0);
        });
        const auto disconnect = qScopeGuard([told] { QObject::disconnect(told); });
        const QByteArray receipt = EscPos::receipt(smallOrder(), {}, {58, u"cp437"_s, 0});

        QCOMPARE(TestEnv::wait(printing.printOrder(smallOrder(), true)), PrinterState::PaperOut);
        QCOMPARE(TestEnv::wait(printing.printOrder(smallOrder(), false)), PrinterState::PaperOut);
        QCOMPARE(onDiskWhenTold, (QStringList{u"1"_s, u"2"_s}));
        // Without the drawer pulse, which went beside the first one.
        QCOMPARE(env.sql(u"SELECT hex(keptreceipt_bytes) FROM tbl_keptreceipt"_s),
                 (QList<QStringList>{{QString::fromLatin1(receipt.toHex().toUpper())},
                                     {QString::fromLatin1(receipt.toHex().toUpper())}}));
        TestEnv::wait(printing.loadKept());
        QCOMPARE(printing.keptCount(), 2);

        printer.setState(VirtualPrinter::State::Ready);
        QCOMPARE(TestEnv::wait(printing.printAgain()), PrinterState::Ready);
        QCOMPARE(env.sql(u"SELECT COUNT(*) FROM tbl_keptreceipt"_s).value(0).value(0), u"0"_s);
        QCOMPARE(printer.jobs(), (QList<QByteArray>{receipt, receipt}));

        printer.setState(VirtualPrinter::State::CoverOpen);
        QCOMPARE(TestEnv::wait(printing.printOrder(smallOrder(), false)), PrinterState::CoverOpen);
        QCOMPARE(printing.keptCount(), 1);
        TestEnv::wait(printing.dismiss());
        QVERIFY(!printing.hasKept());
        QCOMPARE(env.sql(u"SELECT COUNT(*) FROM tbl_keptreceipt"_s).value(0).value(0), u"0"_s);
        TestEnv::wait(printing.loadKept());
        QVERIFY(!printing.hasKept());
    }

    // Jobs to one printer go one after another: while the first waits for
    // the printer's answer, the second has not connected.
    void jobsToOnePrinterTakeTurns()
    {
        TestEnv env;
        env.setTimeouts(1000, 1000);
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setStalled(true);
        setPrinter(printer.address());

        Tasks::detach(ReceiptPrinting::instance()->printOrder(smallOrder(), false), u"first"_s);
        Tasks::detach(ReceiptPrinting::instance()->printOrder(smallOrder(), false), u"second"_s);
        QTRY_COMPARE(printer.connections(), 1);
        QTest::qWait(300);
        QCOMPARE(printer.connections(), 1);
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QCOMPARE(printer.connections(), 2);
    }

    // A printer's waits run on a thread of its own: a serial printer that
    // does not answer holds neither the thread pool (password hashing, the
    // catalogue decode) nor anything else, even where the pool is small.
    void printersDoNotHoldTheThreadPool()
    {
        TestEnv env;
        env.setTimeouts(1000, 1000);
        SerialPrinter printer(VirtualPrinter::State::Silent);
        QVERIFY(printer.ok());
        setPrinter(printer.address());
        QThreadPool &pool = *QThreadPool::globalInstance();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(2); // a two-core till
        auto restore = qScopeGuard([&] { pool.setMaxThreadCount(threads); });

        int printed = 0;
        const auto receipt = [&printed]() -> QCoro::Task<> {
            co_await ReceiptPrinting::instance()->printOrder(smallOrder(), false);
            ++printed;
        };
        Tasks::detach(receipt(), u"first"_s);
        Tasks::detach(receipt(), u"second"_s);
        QTRY_VERIFY(printer.statusRequests() >= 3);
        const auto otherWork = []() -> QCoro::Task<int> {
            const auto job = [] { return 42; };
            co_return co_await OffThread::run(job);
        };
        QCOMPARE(TestEnv::wait(otherWork()), 42);
        QCOMPARE(printed, 0);
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        QCOMPARE(printed, 2);
    }

    // The serial form carries the flow control the printer needs, and the
    // line is set up so; a port whose settings are refused (no serial line
    // at all) is not written to, and the cashier is told.
    void serialLineSettings_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<bool>("rtsCts");
        QTest::addColumn<bool>("xonXoff");
        QTest::newRow("none") << QString() << false << false;
        QTest::newRow("RTS/CTS") << u":rtscts"_s << true << false;
        QTest::newRow("XON/XOFF") << u":xonxoff"_s << false << true;
    }

    void serialLineSettings()
    {
        QFETCH(QString, flow);
        QFETCH(bool, rtsCts);
        QFETCH(bool, xonXoff);
        TestEnv env;
        env.setTimeouts(1000, 1000);
        SerialPrinter printer(VirtualPrinter::State::Ready);
        QVERIFY(printer.ok());
        setPrinter(printer.address() + flow);

        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->printOrder(smallOrder(), false)), PrinterState::Ready);
        const termios line = printer.settings();
        QCOMPARE(bool(line.c_cflag & CRTSCTS), rtsCts);
        QCOMPARE(bool(line.c_iflag & IXON), xonXoff);
        QCOMPARE(bool(line.c_iflag & IXOFF), xonXoff);
        QCOMPARE(cfgetospeed(&line), speed_t(B19200));
        QTRY_COMPARE(EscPosReader::read(printer.received()).cuts, 1);
    }

    void serialPortThatRefusesItsSettings()
    {
        TestEnv env;
        setPrinter(u"/dev/null@19200"_s);
        useSettings("receiptStatus=off\n");
        QCOMPARE(TestEnv::wait(ReceiptPrinting::instance()->printOrder(smallOrder(), false)),
                 PrinterState::Unreachable);
        QCOMPARE(env.toasts(), QStringList{u"Receipt printer: not reachable"_s});
        QVERIFY(ReceiptPrinting::instance()->hasKept());
    }

    // The logo is made for the roll once, when it is downloaded: a receipt
    // takes it black and white at the roll's width; a logo beyond the bounds
    // is not printed.
    void logoIsMadeOnceForTheRoll_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("printed"); // on a 58 mm roll: 384 dots across; 0 x 0: not printed
        QTest::newRow("wide photo") << QSize(1200, 500) << QSize(384, 160);
        QTest::newRow("tall") << QSize(300, 1000) << QSize(60, 200);
        QTest::newRow("small") << QSize(100, 40) << QSize(100, 40);
        QTest::newRow("beyond the bounds") << QSize(5600, 5600) << QSize(0, 0);
    }

    void logoIsMadeOnceForTheRoll()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, printed);
        TestEnv env;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::black);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        const QString path = u"/media/logo-%1x%2.png"_s.arg(size.width()).arg(size.height());
        env.backend().on(u"GET"_s, path, 200, png);
        const QUrl source(u"http://"_s + env.backend().hostPort() + path);
        const int dots = ReceiptFormat{58, u"cp437"_s, 0}.dots();

        QVERIFY(ReceiptLogo::cached(source, dots).isNull()); // not downloaded yet: fetched for the next one
        QVERIFY(Tasks::finish(std::chrono::seconds(30)));
        const QImage logo = ReceiptLogo::cached(source, dots);
        QCOMPARE(logo.size(), printed);
        QCOMPARE(QFile::exists(ReceiptLogo::filePath(source, dots)), !printed.isEmpty());
        if (printed.isEmpty())
            return;
        QCOMPARE(logo.format(), QImage::Format_Mono);
        // Its raster is the image as it stands: nothing is scaled or
        // dithered again for a receipt.
        const QByteArray raster = EscPos::raster(logo, dots);
        QCOMPARE(raster.size(), 8 + (logo.width() + 7) / 8 * logo.height());
    }
};

QTEST_MAIN(TestReceiptPrinting)
#include "tst_receiptprinting.moc"

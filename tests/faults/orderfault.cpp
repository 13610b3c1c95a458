// The program that tst_orderfaults kills: it fills the cart with one order
// at a time (one line, product id = order number), places orders online and
// offline and runs queue passes against the test's backend, until it is
// killed. A cart left by the previous run is placed again first.
//
//   orderfault DATADIR HOST:PORT NEXT_ID SEED     work until killed
//   orderfault DATADIR HOST:PORT --drain          one pass, the cart placed online, then exit
//
// After a cart line is stored it prints "cart <id>"; before each step it
// prints "phase <start|online|offline|pass|cash|close>", so the test knows
// where a kill landed; once a placement answers yes (placed, or queued) it
// prints "told <id>", what the cashier would see on the result screen; a
// cash movement of the till's journal prints "cash <row id>" once written,
// a close of the till's shift "closed <Z number>". The orders are paid in
// cash, by card, or both, by their ids. Like the
// client, it first takes the data folder: a copy started while another holds
// it prints "already running" and exits (3) without touching the folder.
// With TARVIK_FAULT_KITCHEN set (a printer address) every order placed or
// queued gets its kitchen ticket there, as in the client: the tickets a
// killed run left are printed when the next one starts, and the drain ends
// once none is left (exit 4 when they do not print within a minute).
#include "database/databasehelper.h"
#include "model/orders/ordermodel.h"
#include "model/printing/kitchentickets.h"
#include "model/till/cashmoves.h"
#include "model/till/tillreports.h"
#include "networking/datafolderlock.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "utils/errors.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QLoggingCategory>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <random>

namespace {

void setOnline(bool online)
{
    Installation installation = Installation::current();
    installation.probeHost = online ? QStringLiteral("localhost") : QStringLiteral("offline.invalid");
    Installation::setCurrent(installation);
}

Row cartLine(qint64 id)
{
    return {{QStringLiteral("cart_productid"), id},
            {QStringLiteral("cart_productcode"), QStringLiteral("F%1").arg(id)},
            {QStringLiteral("cart_productcat"), QStringLiteral("1")},
            {QStringLiteral("cart_productname"), QStringLiteral("Fault order %1").arg(id)},
            {QStringLiteral("cart_productimage"), QStringLiteral("x.png")},
            {QStringLiteral("cart_productprice"), QStringLiteral("2.5")},
            {QStringLiteral("cart_productTax"), QStringLiteral("5.0")},
            {QStringLiteral("cart_productcount"), 1}};
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The order of cart line 'id' is paid in cash, by card, or both, by its id:
// always the same payment for the same cart, so a retry is the same order.
QCoro::Task<bool> placeCart(bool online, qint64 id)
{
    setOnline(online);
    static const char *const payTypes[] = {"Cash", "Card", "Cash & card"};
    const QString payType = QString::fromLatin1(payTypes[id % 3]);
    const PaymentDetails payment{payType == u"Cash" ? QStringLiteral("0") : QStringLiteral("1.625"),
                                 QString(),
                                 QStringLiteral("Master"),
                                 payType == u"Cash & card" ? QStringLiteral("1") : QStringLiteral("2.625"),
                                 0,
                                 0.0,
                                 QStringLiteral("DISCOUNT_BY_PERCENTAGE"),
                                 payType,
                                 2.5,
                                 2.625,
                                 0.125,
                                 QStringLiteral("Dine in"),
                                 QString()};
    co_return co_await OrderModel::placeOrder(payment);
}

// A cash movement of the till's journal: in, out, or the drawer opened.
QCoro::Task<> moveCash(unsigned kind)
{
    const CashKind kinds[] = {CashKind::In, CashKind::Out, CashKind::NoSale};
    const CashMove move =
        co_await CashMoves::record(kinds[kind % 3], QStringLiteral("5"), QStringLiteral("fault test"));
    std::printf("cash %lld\n", static_cast<long long>(move.id));
    std::fflush(stdout);
}

// The close of the open shift, counted as expected.
QCoro::Task<> closeShift()
{
    const std::optional<ShiftReport> x = co_await TillReports::x();
    if (!x)
        co_return;
    DrawerCount count;
    count.cash = x->expectedCash();
    count.card = x->cardTotal();
    const ZReport z = co_await TillReports::close(x->shift.id, count, QStringLiteral("fault test"));
    std::printf("closed %lld\n", static_cast<long long>(z.report.shift.zNumber));
    std::fflush(stdout);
}

QCoro::Task<> pass()
{
    setOnline(true);
    try {
        co_await OrderModel::fetchDataBG();
    } catch (const DatabaseError &) {
        // No order queued yet: the queue table does not exist.
    }
}

QCoro::Task<> work(qint64 next, unsigned seed)
{
    std::mt19937 random(seed);
    for (;;) {
        const QList<CartProduct> cart = co_await DatabaseHelper::instance().queryCart();
        qint64 order = cart.value(0).productId;
        // A line stored just before a kill may not have been announced:
        // its id is taken all the same, and said, so the next run skips it too.
        next = std::max(next, order + 1);
        if (!cart.isEmpty()) {
            std::printf("cart %lld\n", static_cast<long long>(order));
            std::fflush(stdout);
        }
        if (cart.isEmpty()) {
            const qint64 id = next++;
            order = id;
            const Row line = cartLine(id);
            co_await DatabaseHelper::instance().insertCart(line);
            std::printf("cart %lld\n", static_cast<long long>(id));
            std::fflush(stdout);
        }
        const auto step = random() % 12;
        if (step < 7) {
            say(step < 4 ? "phase online" : "phase offline");
            const bool told = co_await placeCart(step < 4, order);
            if (told) {
                std::printf("told %lld\n", static_cast<long long>(order));
                std::fflush(stdout);
            }
        } else if (step < 9) {
            say("phase pass");
            co_await pass();
        } else if (step < 11) {
            say("phase cash");
            co_await moveCash(unsigned(random()));
        } else {
            say("phase close");
            co_await closeShift();
        }
    }
}

QCoro::Task<bool> drain()
{
    co_await pass();
    const QList<CartProduct> cart = co_await DatabaseHelper::instance().queryCart();
    if (!cart.isEmpty())
        (void)co_await placeCart(true, cart.first().productId);
    if (!KitchenTickets::enabled())
        co_return true;
    co_return co_await KitchenTickets::instance()->drain(std::chrono::seconds(60));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    say("phase start");
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.info=false"));
    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.dataDir = QString::fromLocal8Bit(argv[1]);
    installation.keychainService = QStringLiteral("Tarvik POS fault test");
    installation.kitchenPrinter = qEnvironmentVariable("TARVIK_FAULT_KITCHEN");
    installation.tillName = QStringLiteral("Fault till");
    Installation::setCurrent(installation);
    DataFolderLock lock(installation.dataDir);
    if (const DataFolderLock::Outcome outcome = lock.take(); outcome != DataFolderLock::Taken) {
        (void)lock.askToShow(1000);
        say("already running");
        // Who holds it, for the test's message when that should not be.
        qint64 pid = 0;
        QString host, app;
        const bool named = QLockFile(DataFolderLock::lockPath(installation.dataDir)).getLockInfo(&pid, &host, &app);
        std::printf("lock %s, named owner %lld %s alive %d\n", outcome == DataFolderLock::Held ? "held" : "failed",
                    static_cast<long long>(named ? pid : 0), qPrintable(app), pid > 0 && ::kill(pid_t(pid), 0) == 0);
        std::fflush(stdout);
        return 3;
    }
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("url"), QString::fromLocal8Bit(argv[2])));
    QCoro::waitFor(OfflineData::addOfflineData(QStringLiteral("outlet"), QStringLiteral("1")));

    // As the client does at start: tickets follow placements, and those
    // a killed run left print first.
    if (KitchenTickets::enabled()) {
        KitchenTickets::instance();
        KitchenTickets::checkAtStart();
    }
    if (QByteArray(argv[3]) == "--drain")
        return QCoro::waitFor(drain()) ? 0 : 4;
    if (argc < 5)
        return 2;
    QCoro::waitFor(work(QByteArray(argv[3]).toLongLong(), unsigned(QByteArray(argv[4]).toUInt())));
    return 0;
}

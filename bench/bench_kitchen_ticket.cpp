// A kitchen ticket, from "order in the journal" (placement has written the
// order's row and told the kitchen) to the last byte taken by a kitchen
// printer on 127.0.0.1 (the virtual printer, on a thread of its own): the
// ticket's row made and marked "sending" (one synced commit), the ticket
// built from the journal, the printer's status asked and answered, the
// ticket written, marked "printed" (synced).
//
// Floor: the same durability and the same bytes, the plainest way: bare
// sqlite3 on the same database file (WAL, synchronous=FULL) commits the
// ticket's row as "sending", a plain socket asks DLE EOT 1, 2, 4, reads the
// three answers and writes the same ticket, and a second commit marks it
// printed.
#include "benchutil.h"
#include "possupport.h"
#include "printerthread.h"

#include "database/dbthread.h"
#include "database/sqlconnection.h"
#include "database/tilljournal.h"
#include "model/orders/orderjournal.h"
#include "model/printing/kitchenticket.h"
#include "model/printing/kitchentickets.h"
#include "networking/apppaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <sqlite3.h>

namespace {

constexpr int kRuns = 21;
const QString kTill = QStringLiteral("Bench till");

// A busy table's order: eight lines.
QList<CartProduct> cart()
{
    QList<CartProduct> lines;
    for (int i = 1; i <= 8; ++i) {
        CartProduct line;
        line.productId = i;
        line.category = QStringLiteral("1");
        line.name = QStringLiteral("Mixed grill platter with garlic sauce %1").arg(i);
        line.price = QStringLiteral("%1.50").arg(i);
        line.count = 1 + i % 3;
        lines << line;
    }
    return lines;
}

// The order's journal row, as placement writes it (not timed).
void journal(int number)
{
    PaymentDetails payment;
    payment.payType = QStringLiteral("Card");
    payment.orderType = QStringLiteral("Dine in");
    payment.subtotal = 80;
    const JournalOrder order = OrderJournal::entryFor(payment, cart(), QStringLiteral("bench-%1").arg(number),
                                                      QStringLiteral("cashier1"), kTill, QDateTime::currentDateTime());
    const auto job = [order](SqlConnection &c) {
        c.transaction([&] { TillJournal::record(c, order, TillJournal::State::queued); });
    };
    PosBench::run([&]() -> QCoro::Task<> { co_await DbCall<void>(job); }());
}

void check(int result, sqlite3 *db)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        qFatal("sqlite3: %s", sqlite3_errmsg(db));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.debug=false\nqt.*=false"));
    QTemporaryDir dir;
    PosBench::useDataDir(dir);
    PrinterThread printer;
    Installation installation = Installation::current();
    installation.kitchenPrinter = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port);
    installation.tillName = kTill;
    installation.receiptRollMm = 80;
    Installation::setCurrent(installation);

    // The kitchen starts with the journal empty: every order below gets a ticket.
    KitchenTickets &kitchen = *KitchenTickets::instance();
    PosBench::run(kitchen.printDue());

    KitchenTicket sample{QStringLiteral("Dine in"), kTill, 1, QDateTime::currentDateTime(), {}, false};
    for (const CartProduct &line : cart())
        sample.lines.append({line.count, *line.name});
    const QByteArray bytes = sample.escPos({80, QStringLiteral("cp437"), 0});

    int order = 0;
    std::vector<double> jobTimes;
    for (int run = 0; run <= kRuns; ++run) {
        journal(++order);
        const qint64 before = printer.taken.load();
        QElapsedTimer timer;
        timer.start();
        PosBench::run(kitchen.printDue());
        printer.waitFor(before + bytes.size());
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (printer.taken.load() != before + bytes.size())
            qFatal("the kitchen ticket changed its length");
        if (run > 0) // the first is the warm-up
            jobTimes.push_back(ms);
    }

    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(AppPaths::filePath(QStringLiteral("demodb")));
    check(sqlite3_open(path.constData(), &db), db);
    check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE IF NOT EXISTS floor_ticket "
                       "(key TEXT PRIMARY KEY, journal INTEGER NOT NULL, state TEXT NOT NULL)",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *printed = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO floor_ticket (key, journal, state) VALUES (?, ?, 'sending')", -1, &insert,
                             nullptr),
          db);
    check(sqlite3_prepare_v2(db, "UPDATE floor_ticket SET state = 'printed' WHERE key = ?", -1, &printed, nullptr), db);
    int floorOrder = 0;
    const auto floor = [&] {
        const QByteArray key = "floor-" + QByteArray::number(++floorOrder);
        sqlite3_bind_text(insert, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, floorOrder);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
        printer.printPlainly(bytes);
        sqlite3_bind_text(printed, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(printed), db);
        sqlite3_reset(printed);
    };
    const std::vector<double> floorTimes = Bench::measure(kRuns, floor);
    sqlite3_finalize(insert);
    sqlite3_finalize(printed);
    sqlite3_close(db);

    std::printf("  ticket: %lld bytes, 80 mm, 8 lines; two synced commits in the floor and in the job\n",
                static_cast<long long>(bytes.size()));
    Bench::summary("kitchen_ticket", jobTimes, floorTimes);
    return 0;
}

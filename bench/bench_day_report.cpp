// The X report at the end of a busy month: the open shift holds 10,000
// orders among 100,000 rows of the till's journal (nine closed shifts before
// it), with cash movements. The job is the report as the screen asks for it
// (TillReports::x: the database thread, both aggregate queries, the fold, the
// order without an answer); the floor is the same two aggregate queries on a
// bare SQLite connection kept open, every result row read. Then, from the
// cashier's side: the X screen opened in a window, from the tap until the
// first frame that shows its rows, counted in frames.
#include "benchutil.h"
#include "possupport.h"

#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "database/dbthread.h"
#include "database/tilljournal.h"
#include "model/till/shiftreport.h"
#include "model/till/tillreports.h"
#include "view/till/xreportpage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <sqlite3.h>
#include <utility>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

constexpr int kShifts = 10;
constexpr int kOrdersPerShift = 10000;
constexpr int kCashPerShift = 40;

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

QCoro::Task<> makeTables()
{
    const auto tables = [](SqlConnection &c) { TillJournal::ensureTables(c); };
    co_await DbCall<void>(tables);
}

QCoro::Task<> readX(std::optional<ShiftReport> *report)
{
    *report = co_await TillReports::x();
}

// The amounts of order 'n': its pay type's cash and card parts of the total.
struct Amounts
{
    qint64 subtotal, vat, total, cashReceived, change, card;
};

Amounts amountsOf(int n)
{
    Amounts a{};
    a.subtotal = 1000 + n % 5000;
    a.vat = a.subtotal / 20;
    a.total = a.subtotal + a.vat;
    switch (n % 4) {
    case 0: // cash, with change
        a.change = 150;
        a.cashReceived = a.total + a.change;
        break;
    case 1: // card
        a.card = a.total;
        break;
    case 2: // cash and card
        a.card = a.total / 2;
        a.cashReceived = a.total - a.card;
        break;
    default: // a delivery company
        break;
    }
    return a;
}

// The month: shifts 1 to 9 closed, shift 10 open, 10,000 orders each.
void seed(const QString &file, const QString &till)
{
    PosBench::run(makeTables());
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    exec(db, "BEGIN");
    sqlite3_stmt *shift = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tbl_shift (shift_till, shift_number, shift_opened_at, shift_opened_by, "
                       "shift_float, shift_float_counted, shift_closed_at, shift_closed_by, shift_z, shift_report) "
                       "VALUES (?, ?, '2027-01-01T08:00:00.000+04:00', 'cashier1', 20000, 1, ?, ?, ?, ?)",
                       -1, &shift, nullptr);
    const QByteArray tillText = till.toUtf8();
    for (int s = 1; s <= kShifts; ++s) {
        const bool closed = s < kShifts;
        sqlite3_bind_text(shift, 1, tillText.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(shift, 2, s);
        if (closed) {
            sqlite3_bind_text(shift, 3, "2027-01-01T22:00:00.000+04:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(shift, 4, "cashier1", -1, SQLITE_STATIC);
            sqlite3_bind_int(shift, 5, s);
            sqlite3_bind_text(shift, 6, "{}", -1, SQLITE_STATIC);
        } else {
            for (int i = 3; i <= 6; ++i)
                sqlite3_bind_null(shift, i);
        }
        sqlite3_step(shift);
        sqlite3_reset(shift);
    }
    sqlite3_finalize(shift);

    static const char *const payTypes[] = {"Cash", "Card", "Cash & card", "Delivery company"};
    static const char *const companies[] = {"Talabat", "Deliveroo", "Careem"};
    static const char *const orderTypes[] = {"Dine in", "Delivery", "Take away"};
    static const char *const states[] = {"placed", "placed", "placed", "sent", "queued", "setaside", "removed"};
    sqlite3_stmt *order = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tbl_journal (journal_till, journal_receipt, journal_key, journal_time, "
                       "journal_cashier, journal_shift, journal_paytype, journal_company, journal_ordertype, "
                       "journal_cash_received, journal_change, journal_card, journal_subtotal, journal_vat, "
                       "journal_discount, journal_total, journal_lines, journal_state) VALUES "
                       "(?, ?, ?, '2027-01-01T12:00:00.000+04:00', 'cashier1', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, "
                       "'[{\"s_no\":1,\"id\":11,\"quantity\":2}]', ?)",
                       -1, &order, nullptr);
    int receipt = 0;
    for (int s = 1; s <= kShifts; ++s) {
        for (int i = 0; i < kOrdersPerShift; ++i) {
            ++receipt;
            const Amounts a = amountsOf(receipt);
            const QByteArray key = QByteArray::number(receipt);
            sqlite3_bind_text(order, 1, tillText.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(order, 2, receipt);
            sqlite3_bind_text(order, 3, key.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(order, 4, s);
            sqlite3_bind_text(order, 5, payTypes[receipt % 4], -1, SQLITE_STATIC);
            sqlite3_bind_text(order, 6, receipt % 4 == 3 ? companies[receipt % 3] : "", -1, SQLITE_STATIC);
            sqlite3_bind_text(order, 7, orderTypes[receipt % 3], -1, SQLITE_STATIC);
            sqlite3_bind_int64(order, 8, a.cashReceived);
            sqlite3_bind_int64(order, 9, a.change);
            sqlite3_bind_int64(order, 10, a.card);
            sqlite3_bind_int64(order, 11, a.subtotal);
            sqlite3_bind_int64(order, 12, a.vat);
            sqlite3_bind_int64(order, 13, a.total);
            sqlite3_bind_text(order, 14, states[receipt % 7], -1, SQLITE_STATIC);
            if (sqlite3_step(order) != SQLITE_DONE)
                qFatal("insert: %s", sqlite3_errmsg(db));
            sqlite3_reset(order);
        }
    }
    sqlite3_finalize(order);
    sqlite3_stmt *cash = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tbl_journalcash (journalcash_till, journalcash_shift, journalcash_kind, "
                       "journalcash_amount, journalcash_reason, journalcash_cashier, journalcash_time) VALUES "
                       "(?, ?, ?, ?, 'float top-up', 'cashier1', '2027-01-01T12:00:00.000+04:00')",
                       -1, &cash, nullptr);
    static const char *const kinds[] = {"in", "out", "nosale"};
    for (int s = 1; s <= kShifts; ++s)
        for (int i = 0; i < kCashPerShift; ++i) {
            sqlite3_bind_text(cash, 1, tillText.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(cash, 2, s);
            sqlite3_bind_text(cash, 3, kinds[i % 3], -1, SQLITE_STATIC);
            sqlite3_bind_int(cash, 4, i % 3 == 2 ? 0 : 5000);
            sqlite3_step(cash);
            sqlite3_reset(cash);
        }
    sqlite3_finalize(cash);
    exec(db, "COMMIT");
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
}

// The floor: the same two aggregate statements, prepared once on a bare
// connection kept open, every column of every result row read.
class BareReport
{
public:
    explicit BareReport(const QString &file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(file));
        sqlite3_prepare_v2(m_db, ShiftReport::kOrdersSql, -1, &m_orders, nullptr);
        sqlite3_prepare_v2(m_db, ShiftReport::kCashSql, -1, &m_cash, nullptr);
        if (!m_orders || !m_cash)
            qFatal("cannot prepare: %s", sqlite3_errmsg(m_db));
    }
    ~BareReport()
    {
        sqlite3_finalize(m_orders);
        sqlite3_finalize(m_cash);
        sqlite3_close(m_db);
    }
    // The orders counted.
    qint64 run(qint64 shift)
    {
        qint64 orders = 0;
        sqlite3_bind_int64(m_orders, 1, shift);
        while (sqlite3_step(m_orders) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c)
                (void)sqlite3_column_text(m_orders, c);
            orders += sqlite3_column_int64(m_orders, 4);
            for (int c = 5; c < 11; ++c)
                (void)sqlite3_column_int64(m_orders, c);
        }
        sqlite3_reset(m_orders);
        sqlite3_bind_int64(m_cash, 1, shift);
        while (sqlite3_step(m_cash) == SQLITE_ROW) {
            (void)sqlite3_column_text(m_cash, 0);
            (void)sqlite3_column_int64(m_cash, 1);
            (void)sqlite3_column_int64(m_cash, 2);
        }
        sqlite3_reset(m_cash);
        return orders;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_orders = nullptr;
    sqlite3_stmt *m_cash = nullptr;
};

// A window whose loader shows one screen's view at a time, as the stack does.
const char *kHost = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1280
    height: 800
    visible: true
    function show(screen) {
        if (screen)
            loader.setSource(screen.view, { "screen": screen })
        else
            loader.source = ""
    }
    Loader { id: loader; anchors.fill: parent }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    PosBench::useDataDir(dir);
    Installation installation = Installation::current();
    installation.tillName = QStringLiteral("Front");
    Installation::setCurrent(installation);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("demodb"));
    seed(file, installation.tillName);

    // The job: the X of the open shift, as the screen asks for it.
    std::optional<ShiftReport> report;
    const std::vector<double> job = Bench::measure(9, [&] { PosBench::run(readX(&report)); });
    if (!report || report->orders != kOrdersPerShift || report->shift.number != kShifts)
        qFatal("the X counted %lld orders", report ? static_cast<long long>(report->orders) : -1LL);
    BareReport bare(file);
    const std::vector<double> floor = Bench::measure(9, [&] {
        if (bare.run(report->shift.id) != kOrdersPerShift)
            qFatal("the floor counted other orders");
    });

    // The cashier's side: the tap shows the X screen; timed until the first
    // frame that shows its rows.
    MyApp root(/*deferStart=*/true);
    QQmlEngine engine;
    QmlSetup::configure(engine);
    QQmlComponent host(&engine);
    host.setData(kHost, QUrl());
    auto *window = qobject_cast<QQuickWindow *>(host.create());
    if (!window)
        qFatal("view: %s", qPrintable(host.errorString()));
    std::vector<double> toFrame, frames, frameGaps;
    XReportPage *page = nullptr;
    QElapsedTimer timer;
    double shownMs = 0, lastFrame = 0;
    int frameCount = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const double now = double(timer.nsecsElapsed()) / 1e6;
        if (!page || shownMs > 0)
            return;
        if (++frameCount > 1)
            frameGaps.push_back(now - lastFrame);
        lastFrame = now;
        if (page->rows()->rowCount() > 0)
            shownMs = now;
        else
            window->requestUpdate();
    });
    PosBench::spinUntil([&] { return window->isExposed(); });
    for (int i = 0; i < 7; ++i) {
        shownMs = lastFrame = 0;
        frameCount = 0;
        timer.start();
        page = new XReportPage(root);
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, QVariant::fromValue(page)));
        window->requestUpdate();
        PosBench::spinUntil([&] { return shownMs > 0; });
        if (i > 0) { // the first run compiles the view
            toFrame.push_back(shownMs);
            frames.push_back(frameCount);
        }
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, QVariant()));
        XReportPage *shown = std::exchange(page, nullptr);
        PosBench::spinUntil([] { return true; });
        QCoreApplication::processEvents();
        delete shown;
    }
    delete window;

    std::printf("  the open shift: %d orders of %d journal rows in %d shifts, %d cash movements each\n",
                kOrdersPerShift, kOrdersPerShift * kShifts, kShifts, kCashPerShift);
    // The offscreen window draws as soon as asked, without waiting for a
    // display: its frames come faster than a screen's.
    std::printf("  X screen from the tap to its first frame with the report: median %.1f ms (one frame at 60 Hz: "
                "%.1f ms); it was the window's frame %.0f after the tap, %.1f ms apart\n",
                Bench::median(toFrame), 1000.0 / 60, Bench::median(frames),
                frameGaps.empty() ? 0.0 : Bench::median(frameGaps));
    Bench::printDetails("tap to frame", toFrame);
    Bench::summary("day_report", job, floor);
    return 0;
}

#include "kitchentickets.h"
#include "kitchenticket.h"
#include "printerqueue.h"
#include "receiptprinting.h"
#include "database/databasehelper.h"
#include "database/dbthread.h"
#include "database/sqlconnection.h"
#include "database/tilljournal.h"
#include "model/orders/placements.h"
#include "networking/installation.h"
#include "utils/json.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "utils/tasks.h"

#include <QCoro/QCoroTimer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>

namespace {

namespace State {
const QString due = QStringLiteral("due");
const QString sending = QStringLiteral("sending"); // synced before its first byte left
const QString printed = QStringLiteral("printed");
const QString nothing = QStringLiteral("none"); // no line of the kitchen's groups
} // namespace State

// One ticket to print, with its order's row of the journal.
struct Due
{
    QString key;
    bool repeat = false;
    QString till;
    qint64 receipt = 0;
    QString orderType;
    QString time;
    QByteArray lines;
};

PrinterAddress address()
{
    return PrinterAddress::parse(Installation::current().kitchenPrinter);
}

PrinterLink::Options options()
{
    const Installation &installation = Installation::current();
    return {true,
            PrinterBounds{installation.connectTimeoutMs, installation.idleTimeoutMs,
                          std::min(3000, installation.connectTimeoutMs)}};
}

void ensureTables(SqlConnection &c)
{
    TillJournal::ensureTables(c);
    if (!c.firstUse(QStringLiteral("kitchentickets")))
        return;
    try {
        c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tbl_kitchenticket (kitchenticket_key TEXT PRIMARY KEY, "
                              "kitchenticket_journal INTEGER NOT NULL, kitchenticket_state TEXT NOT NULL, "
                              "kitchenticket_tries INTEGER NOT NULL DEFAULT 0)"));
        c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tbl_kitchenticket_state ON tbl_kitchenticket "
                              "(kitchenticket_state, kitchenticket_journal)"));
        // The last journal row from before the kitchen printer was set: its
        // orders get no ticket.
        c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tbl_kitchenstart (kitchenstart_journal INTEGER NOT NULL)"));
    } catch (...) {
        c.forget(QStringLiteral("kitchentickets"));
        throw;
    }
}

qint64 single(SqlConnection &c, const QString &sql, const QVariantList &binds = {})
{
    qint64 value = -1;
    c.eachRow(sql, binds, [&](const NativeRow &row) {
        if (!row.value(0).isNull())
            value = row.value(0).toLongLong();
    });
    return value;
}

// Gives every journal row of this till since the start its ticket row. The
// first time, the start is just before 'trigger' (the order whose placement
// asked), or the last order. Call inside a transaction.
void addDue(SqlConnection &c, const QString &till, const QString &trigger)
{
    ensureTables(c);
    if (single(c, QStringLiteral("SELECT COUNT(*) FROM tbl_kitchenstart")) == 0) {
        const qint64 before = trigger.isEmpty()
            ? -1
            : single(c, QStringLiteral("SELECT MIN(journal_id) - 1 FROM tbl_journal WHERE journal_key = ?"), {trigger});
        const qint64 start =
            before >= 0 ? before : single(c, QStringLiteral("SELECT COALESCE(MAX(journal_id), 0) FROM tbl_journal"));
        c.exec(QStringLiteral("INSERT INTO tbl_kitchenstart (kitchenstart_journal) VALUES (?)"), {start});
    }
    c.exec(QStringLiteral("INSERT OR IGNORE INTO tbl_kitchenticket (kitchenticket_key, kitchenticket_journal, "
                          "kitchenticket_state) SELECT journal_key, journal_id, 'due' FROM tbl_journal "
                          "WHERE journal_till = ? AND journal_id > (SELECT MAX(kitchenstart_journal) FROM "
                          "tbl_kitchenstart)"),
           {till});
}

// The tickets due (or cut off mid-send), oldest first.
QList<Due> dueRows(SqlConnection &c)
{
    QList<Due> due;
    c.eachRow(QStringLiteral("SELECT kitchenticket_key, kitchenticket_state, journal_till, journal_receipt, "
                             "journal_ordertype, journal_time, journal_lines FROM tbl_kitchenticket "
                             "JOIN tbl_journal ON journal_id = kitchenticket_journal "
                             "WHERE kitchenticket_state IN ('due', 'sending') ORDER BY kitchenticket_journal"),
              {}, [&](const NativeRow &row) {
                  due.append({row.value(0).toString(), row.value(1).toString() == State::sending,
                              row.value(2).toString(), row.value(3).toLongLong(), row.value(4).toString(),
                              row.value(5).toString(), row.value(6).toString().toUtf8()});
              });
    return due;
}

void setStateOn(SqlConnection &c, const QString &key, const QString &state)
{
    c.exec(QStringLiteral("UPDATE tbl_kitchenticket SET kitchenticket_state = ?, kitchenticket_tries = "
                          "kitchenticket_tries + (? = 'due') WHERE kitchenticket_key = ?"),
           {state, state, key});
}

// The tickets due, oldest first, every journal row since the start given
// its ticket row first.
QList<Due> collect(SqlConnection &c, const QString &till, const QString &trigger)
{
    c.transaction([&] { addDue(c, till, trigger); });
    return dueRows(c);
}

QCoro::Task<QList<Due>> collectDue(QString trigger)
{
    const QString till = Installation::current().tillName;
    const auto job = [till, trigger](SqlConnection &c) { return collect(c, till, trigger); };
    co_return co_await DbCall<QList<Due>>(job);
}

QCoro::Task<> setState(QString key, QString state)
{
    const auto job = [key, state](SqlConnection &c) {
        ensureTables(c);
        setStateOn(c, key, state);
    };
    co_await DbCall<void>(job);
}

// Orders placed while no kitchen printer was set get no ticket once one is.
QCoro::Task<> moveStartToNow()
{
    const auto job = [](SqlConnection &c) {
        if (single(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tbl_kitchenstart'")) <= 0)
            return;
        c.exec(QStringLiteral("UPDATE tbl_kitchenstart SET kitchenstart_journal = (SELECT COALESCE(MAX(journal_id), "
                              "0) FROM tbl_journal)"));
    };
    co_await DbCall<void>(job);
}

// The category texts of the kitchen's groups; empty: every line.
QCoro::Task<QSet<QString>> kitchenCategories()
{
    const QStringList wanted = Installation::current().kitchenGroups;
    QSet<QString> categories;
    if (wanted.isEmpty())
        co_return categories;
    const QList<Groups> groups = co_await DatabaseHelper::instance().queryAllGroups();
    for (const QString &entry : wanted) {
        bool found = false;
        for (const Groups &group : groups) {
            const QString id = group.id ? QString::number(*group.id) : QString();
            if (entry == id || (group.name && entry.compare(*group.name, Qt::CaseInsensitive) == 0)) {
                categories.insert(id);
                found = true;
            }
        }
        // Without a catalogue yet, an id is taken as it is written.
        if (!found)
            categories.insert(entry);
    }
    co_return categories;
}

KitchenTicket ticketOf(const Due &due, const QSet<QString> &categories)
{
    KitchenTicket ticket;
    ticket.orderType = due.orderType;
    ticket.till = due.till;
    ticket.receiptNumber = due.receipt;
    ticket.at = QDateTime::fromString(due.time, Qt::ISODateWithMs);
    ticket.repeat = due.repeat;
    const Json lines = JsonUtil::parse(due.lines);
    for (const Json &line : lines) {
        const QString category = line.value("category", Json()).is_string()
            ? QString::fromStdString(line["category"].get<std::string>())
            : QString();
        if (!categories.isEmpty() && !categories.contains(category))
            continue;
        const Json name = line.value("name", Json());
        ticket.lines.append({line.value("quantity", 0),
                             name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString()});
    }
    return ticket;
}

// The ticket to print next, marked "sending".
struct Next
{
    Due due;
    KitchenTicket ticket;
};

// One step of a pass, in one synced commit: on the pass's first step every
// journal row since the start gets its ticket row (orders placed during a
// pass start another), those without a line of the kitchen's groups are
// marked "none", and the oldest ticket left is marked "sending" before any
// byte of it leaves, and answered. A ticket row made and sent in one commit
// is as durable as one made first: its origin is the journal row, which
// placement wrote. A step that finds nothing writes nothing.
std::optional<Next> advance(SqlConnection &c, const QString &till, const QString &trigger,
                            const QSet<QString> &categories, bool first)
{
    return c.transaction([&]() -> std::optional<Next> {
        if (first)
            addDue(c, till, trigger);
        for (const Due &due : dueRows(c)) {
            KitchenTicket ticket = ticketOf(due, categories);
            if (ticket.lines.isEmpty()) {
                setStateOn(c, due.key, State::nothing);
                continue;
            }
            setStateOn(c, due.key, State::sending);
            return Next{due, std::move(ticket)};
        }
        return std::nullopt;
    });
}

QCoro::Task<std::optional<Next>> advanceTo(QString trigger, QSet<QString> categories, bool first)
{
    const QString till = Installation::current().tillName;
    const auto job = [till, trigger, categories, first](SqlConnection &c) {
        return advance(c, till, trigger, categories, first);
    };
    co_return co_await DbCall<std::optional<Next>>(job);
}

} // namespace

KitchenTickets::KitchenTickets()
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { Tasks::detach(printDue(), QStringLiteral("kitchen tickets")); });
    connect(Placements::instance(), &Placements::placed, this, [this](const OrderAttempt &attempt) {
        if (enabled())
            Tasks::detach(run(attempt.key), QStringLiteral("kitchen ticket"));
    });
}

KitchenTickets *KitchenTickets::instance()
{
    static auto *tickets = new KitchenTickets;
    return tickets;
}

bool KitchenTickets::enabled()
{
    return address().kind != PrinterAddress::Kind::None;
}

QString KitchenTickets::problemText(PrinterState state)
{
    switch (state) {
    case PrinterState::Ready:
        break;
    case PrinterState::PaperOut:
        return QCoreApplication::translate("KitchenTickets", "Kitchen printer: out of paper");
    case PrinterState::CoverOpen:
        return QCoreApplication::translate("KitchenTickets", "Kitchen printer: cover open");
    case PrinterState::Offline:
        return QCoreApplication::translate("KitchenTickets", "Kitchen printer: offline");
    case PrinterState::Unreachable:
        return QCoreApplication::translate("KitchenTickets", "Kitchen printer: not reachable");
    case PrinterState::UnknownQueue:
        return QCoreApplication::translate("KitchenTickets", "Kitchen printer: no such print queue");
    }
    return {};
}

void KitchenTickets::checkAtStart()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    const auto check = []() -> QCoro::Task<> {
        co_await checkSettings();
        if (enabled())
            co_await instance()->printDue();
        else
            co_await moveStartToNow();
    };
    Tasks::detach(check(), QStringLiteral("kitchen printer check"));
}

QCoro::Task<QStringList> KitchenTickets::checkSettings()
{
    QStringList told;
    const Installation &installation = Installation::current();
    if (!installation.kitchenPrinterRefused.isEmpty())
        told << QCoreApplication::translate("KitchenTickets",
                                            "Kitchen printer: kitchenPrinter \"%1\" cannot be read; no kitchen tickets")
                    .arg(installation.kitchenPrinterRefused);
    if (!installation.kitchenGroups.isEmpty() && enabled()) {
        const QList<Groups> groups = co_await DatabaseHelper::instance().queryAllGroups();
        // Before the first catalogue download there is nothing to check against.
        for (const QString &entry : installation.kitchenGroups) {
            const bool known = groups.isEmpty() || std::any_of(groups.begin(), groups.end(), [&](const Groups &g) {
                                   return (g.id && entry == QString::number(*g.id))
                                       || (g.name && entry.compare(*g.name, Qt::CaseInsensitive) == 0);
                               });
            if (!known)
                told << QCoreApplication::translate("KitchenTickets",
                                                    "Kitchen printer: kitchenGroups names no product group \"%1\"")
                            .arg(entry);
        }
    }
    for (const QString &text : std::as_const(told)) {
        qCWarning(lcTarvik).noquote() << text;
        Notices::post(text);
    }
    co_return told;
}

QCoro::Task<> KitchenTickets::printDue()
{
    co_await run(QString());
}

QCoro::Task<> KitchenTickets::run(QString trigger)
{
    if (!enabled())
        co_return;
    if (m_running) {
        m_again = true;
        co_return;
    }
    m_running = true;
    auto done = qScopeGuard([this] { m_running = false; });
    do {
        m_again = false;
        const QSet<QString> categories = co_await kitchenCategories();
        // The receipt printer's roll, code page and receiptRaster.
        const ReceiptFormat format = ReceiptPrinting::format(false);
        for (bool first = true;; first = false) {
            const std::optional<Next> next = co_await advanceTo(trigger, categories, first);
            if (!next)
                break;
            const Due &order = next->due;
            // Made (text, or drawn as an image) on the printer's thread.
            const KitchenTicket ticket = next->ticket;
            const PrinterLink::Job job{[ticket, format] { return ticket.escPos(format); }, 0};
            const PrinterState state = co_await PrinterQueue::of(address()).deliver(job, options());
            if (state != PrinterState::Ready) {
                co_await setState(order.key, State::due);
                qCWarning(lcTarvik).noquote()
                    << "kitchen ticket" << order.receipt << "not printed:" << problemText(state);
                if (!std::exchange(m_told, true))
                    Notices::post(problemText(state));
                m_retry.start();
                co_return;
            }
            // At once: a kill from here on prints it again, marked as a repeat.
            co_await setState(order.key, State::printed);
            qCInfo(lcTarvik) << "kitchen ticket" << order.receipt << "printed" << (order.repeat ? "again" : "");
        }
        m_told = false;
    } while (m_again);
}

QCoro::Task<bool> KitchenTickets::drain(std::chrono::milliseconds bound)
{
    const QDeadlineTimer deadline(bound);
    for (;;) {
        co_await run(QString());
        const QList<Due> left = co_await collectDue(QString());
        if (left.isEmpty())
            co_return true;
        if (deadline.hasExpired())
            co_return false;
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(200);
        co_await qCoro(pause).waitForTimeout();
    }
}

// Queued orders the backend refused for good: a status that says the order
// itself is wrong (400, 404, 409, 422 and the other 4xx; a 404 only with an
// order's answer, see the queue pass). Such an order is
// set aside: it keeps its queue row and its document, so nothing about the
// queue's own files changes, and a row of tbl_refusal under its queue key
// holds the status, the answer's body and the time. Passes do not send it;
// the cashier retries it (the refusal goes, the order is queued again under
// its key, in its place) or removes it, one order at a time.
//
// Statuses that say nothing against the order keep it queued: 408 and 429
// (try later), 401 and 403 (the till's token or rights, which a new login
// mends), every 3xx and 5xx.
//
// A client that does not know tbl_refusal sees a set-aside order as an
// ordinary queued one and sends it again, as before.
#pragma once
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

struct RefusedOrder
{
    QString key;         // the queue key
    int status = 0;      // of the answer that set it aside
    QByteArray body;     // of that answer (at most RefusedOrders::kBodyLimit bytes)
    QString refusedAt;   // local time, "yyyy-MM-dd HH:mm:ss"
    QByteArray document; // the stored order document; empty when it is missing
};

class RefusedOrders : public QObject
{
    Q_OBJECT

public:
    // Signals changed() whenever an order is set aside, retried or removed.
    static RefusedOrders *instance();

    // Bytes of an answer's body that are kept.
    static constexpr qsizetype kBodyLimit = 64 * 1024;

    [[nodiscard]] static bool setsAside(int status);

    // Sets a queued order aside with the answer that refused it. The caller
    // holds the queue's lock.
    static QCoro::Task<> record(QString key, int status, QByteArray body);
    // The queue keys of the orders set aside.
    static QCoro::Task<QSet<QString>> keys();
    // How many queued orders are set aside.
    static QCoro::Task<int> count();
    // The queued orders set aside, in queue order, with their documents.
    static QCoro::Task<QList<RefusedOrder>> list();
    // Queues the order again under its key; the next pass sends it.
    static QCoro::Task<> retry(QString key);
    // Removes the order for good: its queue row, its refusal, its document.
    static QCoro::Task<> remove(QString key);
    // Forgets every refusal (all queued orders were removed). The caller
    // holds the queue's lock.
    static QCoro::Task<> forgetAll();

signals:
    void changed();

private:
    RefusedOrders() = default;
};

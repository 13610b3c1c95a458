#include "pendingorderkey.h"
#include "database/dbthread.h"
#include "queuekey.h"
#include "unresolvedorder.h"

#include <QCryptographicHash>

namespace PendingOrderKey {

namespace {

const QString kCreate = QStringLiteral("CREATE TABLE IF NOT EXISTS tbl_orderkey "
                                       "(orderkey_key TEXT NOT NULL, orderkey_fingerprint TEXT NOT NULL)");

// SHA-256 of the cart's row ids and the document.
QString fingerprint(SqlConnection &c, const QByteArray &document)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto ids = c.exec(QStringLiteral("SELECT cart_id FROM tbl_cart ORDER BY cart_id"));
    while (ids.next())
        hash.addData(QByteArray::number(ids.value(0).toLongLong()) + ',');
    hash.addData(QByteArrayView("\n"));
    hash.addData(document);
    return QString::fromLatin1(hash.result().toHex());
}

void dropKey(SqlConnection &c)
{
    c.exec(kCreate);
    c.exec(QStringLiteral("DELETE FROM tbl_orderkey"));
    UnresolvedOrder::drop(c);
}

bool keyTableExists(SqlConnection &c)
{
    auto found = c.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {kTable});
    return found.next();
}

} // namespace

QCoro::Task<QString> forPlacement(QByteArray document)
{
    // Made here, on the calling thread: queue keys are issued in order by one thread.
    const QString fresh = QueueKey::next();
    const auto job = [document, fresh](SqlConnection &c) {
        if (!keyTableExists(c))
            return fresh;
        const QString print = fingerprint(c, document);
        auto stored =
            c.exec(QStringLiteral("SELECT orderkey_key FROM tbl_orderkey WHERE orderkey_fingerprint = ?"), {print});
        return stored.next() ? stored.value(0).toString() : fresh;
    };
    co_return co_await DbCall<QString>(job);
}

QCoro::Task<> beforeSending(OrderAttempt attempt)
{
    const auto job = [attempt](SqlConnection &c) {
        c.transaction([&] {
            c.exec(kCreate);
            const QString print = fingerprint(c, attempt.document);
            c.exec(QStringLiteral("DELETE FROM tbl_orderkey"));
            c.exec(QStringLiteral("INSERT INTO tbl_orderkey (orderkey_key, orderkey_fingerprint) VALUES (?, ?)"),
                   {attempt.key, print});
            UnresolvedOrder::write(c, attempt);
        });
    };
    co_await DbCall<void>(job);
}

QCoro::Task<qint64> emptyCart(JournalOrder order)
{
    const auto job = [order](SqlConnection &c) {
        return c.transaction([&] {
            const qint64 receipt = TillJournal::record(c, order, TillJournal::State::placed);
            c.exec(QStringLiteral("DELETE FROM tbl_cart"));
            dropKey(c);
            return receipt;
        });
    };
    co_return co_await DbCall<qint64>(job);
}

QCoro::Task<qint64> queueAndEmptyCart(Row row, QString table, JournalOrder order)
{
    const auto job = [row, table, order](SqlConnection &c) {
        return c.transaction([&] {
            c.insert(table, row);
            const qint64 receipt = TillJournal::record(c, order, TillJournal::State::queued);
            c.exec(QStringLiteral("DELETE FROM tbl_cart"));
            dropKey(c);
            return receipt;
        });
    };
    co_return co_await DbCall<qint64>(job);
}

QCoro::Task<qint64> recordPlaced(JournalOrder order)
{
    const auto job = [order](SqlConnection &c) {
        return c.transaction([&] {
            // Accepted: no longer an order without an answer. The key stays
            // with the cart, so placing it again unchanged carries it.
            UnresolvedOrder::drop(c);
            return TillJournal::record(c, order, TillJournal::State::placed);
        });
    };
    co_return co_await DbCall<qint64>(job);
}

} // namespace PendingOrderKey

// The order document store "order.json": one JSON object in the data
// directory whose members are the queued order documents under their queue
// keys, in the order they were stored.
//
// The store is held in memory by a thread of its own, read from its file on
// first use (and again whenever the data directory changes). Every change
// replaces the file atomically: the whole object is written to a new file,
// flushed to the disk and renamed over "order.json", so a crash or a power
// cut leaves either the old or the new store, never a damaged one. An
// operation that changes the store completes only once the file is on the
// disk. A file that cannot be read as a JSON object is set aside as
// "order.json.damaged" (with a diagnostic) and the store starts empty. A file
// that cannot be read at all (no descriptor left, no permission, an I/O
// error) fails the operation with a StorageError and is read again at the
// next use: the store never writes over a file it could not read.
//
// Documents are kept as their compact JSON text, exactly as they are sent.
#pragma once
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QThread;

class OrderStore
{
public:
    static OrderStore &instance();

    // Stores a document under a key, replacing any document stored there.
    QCoro::Task<> put(QString key, QByteArray document);
    // Stores a document under a key that is not in use yet; answers true
    // also when the key holds this very document already (an order stored
    // by an earlier attempt), false (changing nothing) when it holds another.
    QCoro::Task<bool> putNew(QString key, QByteArray document);
    QCoro::Task<std::optional<QByteArray>> get(QString key);
    // The documents of the given keys that are stored.
    QCoro::Task<QHash<QString, QByteArray>> getMany(QStringList keys);
    QCoro::Task<> remove(QStringList keys);
    // Drops every document whose key is not in 'keep' (one write, none when
    // nothing changes); answers the number dropped.
    QCoro::Task<int> retainOnly(QSet<QString> keep);
    // All keys, in store order.
    QCoro::Task<QStringList> keys();

    ~OrderStore();

    struct Worker; // the state, on the store's thread

private:
    OrderStore();
    std::unique_ptr<QThread> m_thread;
    Worker *m_worker;
};

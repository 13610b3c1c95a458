#include "orderstore.h"
#include "orderstorefile.h"
#include "networking/apppaths.h"
#include "utils/errors.h"
#include "utils/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <coroutine>
#include <exception>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

const QString kFileName = QStringLiteral("order.json");

using Entries = OrderStoreFile::Entries;

// A QObject living in the calling thread, to resume coroutines there.
QObject *resumeContext()
{
    thread_local QObject *context = new QObject;
    return context;
}

} // namespace

// The store's state; touched only on the store's thread.
struct OrderStore::Worker : QObject
{
    QString path;
    Entries entries;
    QHash<QString, qsizetype> index;

    // 'current' is resolved on the calling thread (the installation settings
    // belong to it). The store counts as read only once its file was read
    // whole: a read that fails changes nothing and is tried again at the next
    // use, so a store that could not be read is never written over.
    void ensureLoaded(const QString &current)
    {
        if (current == path)
            return;
        Entries read = load(current);
        entries = std::move(read);
        path = current;
        reindex();
    }

    // The documents of the file at 'file'; none when there is no such file.
    // Throws a StorageError when the file (or its folder) cannot be read.
    static Entries load(const QString &file)
    {
        std::error_code missing;
        const bool exists =
            std::filesystem::exists(std::filesystem::path(QFile::encodeName(file).toStdString()), missing);
        if (missing)
            throw StorageError(
                QStringLiteral("cannot read %1: %2").arg(file, QString::fromLocal8Bit(missing.message().c_str())));
        if (!exists)
            return {};
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            throw StorageError(QStringLiteral("cannot read %1: %2").arg(file, in.errorString()));
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError)
            throw StorageError(QStringLiteral("cannot read %1: %2").arg(file, in.errorString()));
        in.close();
        if (bytes.trimmed().isEmpty())
            return {};
        std::optional<Entries> read = OrderStoreFile::read(bytes);
        if (!read) {
            setAside(file);
            return {};
        }
        return std::move(*read);
    }

    // Keeps an unreadable file for inspection instead of overwriting it; a
    // file that cannot be moved aside is not started over either.
    static void setAside(const QString &file)
    {
        QString aside = file + QStringLiteral(".damaged");
        if (QFile::exists(aside))
            aside += u'-' + QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile damaged(file);
        if (!damaged.rename(aside))
            throw StorageError(
                QStringLiteral("the order document store %1 is not a JSON object and cannot be set aside: %2")
                    .arg(file, damaged.errorString()),
                StorageError::Cause::Damaged);
        qCWarning(lcTarvik).noquote() << "the order document store" << file << "is not a JSON object; kept as" << aside
                                      << "and started empty";
    }

    void reindex()
    {
        index.clear();
        for (qsizetype i = 0; i < qsizetype(entries.size()); ++i)
            index.insert(entries[size_t(i)].first, i);
    }

    // Qt reports a full disk (ENOSPC) as a resource error.
    StorageError writeError(const QString &text, const QSaveFile &file) const
    {
        const auto cause =
            file.error() == QFileDevice::ResourceError ? StorageError::Cause::DiskFull : StorageError::Cause::Other;
        return StorageError(text.arg(path, file.errorString()), cause);
    }

    // Writes 'list' as the new store file: new file, flush, sync, rename
    // over the old one, sync the directory. Only then the state changes.
    void commit(Entries list)
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(AppPaths::kPrivateFile))
            throw writeError(QStringLiteral("cannot write %1: %2"), file);
        const QByteArray bytes = OrderStoreFile::write(list);
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw writeError(QStringLiteral("cannot write %1: %2"), file);
        // commit() syncs the new file to the disk, then renames it.
        if (!file.commit())
            throw writeError(QStringLiteral("cannot replace %1: %2"), file);
        AppPaths::syncFolder(QFileInfo(path).absolutePath());
        entries = std::move(list);
        reindex();
    }
};

namespace {

// Runs a job on the store's thread; the awaiting coroutine resumes on its own
// thread with the job's result or exception. Callers name the job before the
// co_await: GCC 12 destroys the captures of a lambda temporary written inside
// a co_await expression twice.
template<typename T>
class StoreCall
{
public:
    StoreCall(OrderStore::Worker *worker, std::function<T(OrderStore::Worker &)> job)
        : m_worker(worker)
        , m_job(std::move(job))
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QObject *context = resumeContext();
        const QString path = AppPaths::filePath(kFileName);
        QMetaObject::invokeMethod(
            m_worker,
            [this, handle, context, path] {
                try {
                    m_worker->ensureLoaded(path);
                    if constexpr (std::is_void_v<T>)
                        m_job(*m_worker);
                    else
                        m_result.emplace(m_job(*m_worker));
                } catch (...) {
                    m_error = std::current_exception();
                }
                QMetaObject::invokeMethod(
                    context, [handle] { handle.resume(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    T await_resume()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_result);
    }

private:
    OrderStore::Worker *m_worker;
    std::function<T(OrderStore::Worker &)> m_job;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> m_result{};
    std::exception_ptr m_error;
};

} // namespace

OrderStore &OrderStore::instance()
{
    static OrderStore store;
    return store;
}

OrderStore::OrderStore()
    : m_thread(std::make_unique<QThread>())
    , m_worker(new Worker)
{
    m_thread->setObjectName(QStringLiteral("order store"));
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
}

OrderStore::~OrderStore()
{
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
}

QCoro::Task<> OrderStore::put(QString key, QByteArray document)
{
    const auto job = [key, document](Worker &w) {
        Entries list = w.entries;
        if (auto at = w.index.find(key); at != w.index.end())
            list[size_t(*at)].second = document;
        else
            list.emplace_back(key, document);
        w.commit(std::move(list));
    };
    co_await StoreCall<void>(m_worker, job);
}

QCoro::Task<bool> OrderStore::putNew(QString key, QByteArray document)
{
    const auto job = [key, document](Worker &w) {
        if (auto at = w.index.find(key); at != w.index.end())
            return w.entries[size_t(*at)].second == document;
        Entries list = w.entries;
        list.emplace_back(key, document);
        w.commit(std::move(list));
        return true;
    };
    co_return co_await StoreCall<bool>(m_worker, job);
}

QCoro::Task<std::optional<QByteArray>> OrderStore::get(QString key)
{
    const auto job = [key](Worker &w) -> std::optional<QByteArray> {
        auto at = w.index.find(key);
        if (at == w.index.end())
            return std::nullopt;
        return w.entries[size_t(*at)].second;
    };
    co_return co_await StoreCall<std::optional<QByteArray>>(m_worker, job);
}

QCoro::Task<QHash<QString, QByteArray>> OrderStore::getMany(QStringList keys)
{
    const auto job = [keys](Worker &w) {
        QHash<QString, QByteArray> found;
        for (const QString &key : keys)
            if (auto at = w.index.find(key); at != w.index.end())
                found.insert(key, w.entries[size_t(*at)].second);
        return found;
    };
    co_return co_await StoreCall<QHash<QString, QByteArray>>(m_worker, job);
}

QCoro::Task<> OrderStore::remove(QStringList keys)
{
    const QSet<QString> gone(keys.begin(), keys.end());
    const auto job = [gone](Worker &w) {
        Entries list;
        list.reserve(w.entries.size());
        for (const auto &entry : w.entries)
            if (!gone.contains(entry.first))
                list.push_back(entry);
        if (list.size() != w.entries.size())
            w.commit(std::move(list));
    };
    co_await StoreCall<void>(m_worker, job);
}

QCoro::Task<int> OrderStore::retainOnly(QSet<QString> keep)
{
    const auto job = [keep](Worker &w) {
        Entries list;
        list.reserve(w.entries.size());
        for (const auto &entry : w.entries)
            if (keep.contains(entry.first))
                list.push_back(entry);
        const int dropped = int(w.entries.size() - list.size());
        if (dropped > 0)
            w.commit(std::move(list));
        return dropped;
    };
    co_return co_await StoreCall<int>(m_worker, job);
}

QCoro::Task<QStringList> OrderStore::keys()
{
    const auto job = [](Worker &w) {
        QStringList list;
        for (const auto &entry : w.entries)
            list.append(entry.first);
        return list;
    };
    co_return co_await StoreCall<QStringList>(m_worker, job);
}

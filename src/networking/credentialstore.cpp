#include "credentialstore.h"
#include "installation.h"
#include "utils/log.h"
#include "utils/notices.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QSet>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

// The jobs started and not ended yet (writes and removals, which settle()
// waits for).
QSet<QKeychain::Job *> &pending()
{
    static QSet<QKeychain::Job *> jobs;
    return jobs;
}

// Jobs the client stopped waiting for (a read or a settle ran out of its
// bound) that have not ended yet. QtKeychain runs its jobs one at a time:
// every call made meanwhile would wait behind them, so none is made.
QSet<QKeychain::Job *> &overdue()
{
    static QSet<QKeychain::Job *> jobs;
    return jobs;
}

void markOverdue(QKeychain::Job *job)
{
    if (overdue().contains(job))
        return;
    overdue().insert(job);
    QObject::connect(job, &QKeychain::Job::finished, [job] { overdue().remove(job); });
}

void reportUnavailableOnce(const QKeychain::Job &job)
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    qCWarning(lcTarvik).noquote() << "the credential store cannot be reached (" + job.errorString()
            + "); the login is kept in memory for this run only and never stored in the clear";
}

// How long the client waits for the store: the connect bound, as for the
// backend.
std::chrono::milliseconds bound()
{
    return std::chrono::milliseconds(Installation::current().connectTimeoutMs);
}

[[noreturn]] void silent(const char *what, bool waited = true)
{
    if (waited)
        qCWarning(lcTarvik).noquote() << "the credential store did not answer" << what << "within" << bound().count()
                                      << "ms";
    else
        qCWarning(lcTarvik).noquote() << "the credential store has not answered an earlier call;" << what
                                      << "ends at once";
    const CredentialStoreSilent error;
    Notices::post(error.message());
    throw error;
}

bool isMissing(QKeychain::Error error)
{
    return error == QKeychain::EntryNotFound;
}

template<typename JobT>
JobT *makeJob()
{
    auto *job = new JobT(Installation::current().keychainService);
    job->setAutoDelete(true);
    // With the fallback off, an unreachable store gives an error instead of a plain-text entry.
    job->setInsecureFallback(false);
    return job;
}

void track(QKeychain::Job *job)
{
    pending().insert(job);
    QObject::connect(job, &QKeychain::Job::finished, [](QKeychain::Job *finished) {
        pending().remove(finished);
        if (finished->error() != QKeychain::NoError && !isMissing(finished->error()))
            reportUnavailableOnce(*finished);
    });
    job->start();
}

} // namespace

QCoro::Task<std::optional<QString>> CredentialStore::read(QString key)
{
    if (!overdue().isEmpty())
        silent("a read", false);
    auto *job = makeJob<QKeychain::ReadPasswordJob>();
    job->setAutoDelete(false);
    job->setKey(key);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, bound());
    if (!finished) {
        // Deleted if it ever ends; until then no call waits behind it.
        markOverdue(job);
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        silent("a read");
    }
    std::optional<QString> result;
    if (job->error() == QKeychain::NoError)
        result = job->textData();
    else if (!isMissing(job->error()))
        reportUnavailableOnce(*job);
    job->deleteLater();
    co_return result;
}

void CredentialStore::write(const QString &key, const QString &value)
{
    auto *job = makeJob<QKeychain::WritePasswordJob>();
    job->setKey(key);
    job->setTextData(value);
    track(job);
}

void CredentialStore::remove(const QString &key)
{
    auto *job = makeJob<QKeychain::DeletePasswordJob>();
    job->setKey(key);
    track(job);
}

QCoro::Task<> CredentialStore::settle()
{
    const QDeadlineTimer deadline(bound());
    while (!pending().isEmpty()) {
        // Behind a job that does not end, the writes do not end either.
        if (!overdue().isEmpty())
            silent("the wait for the writes", false);
        if (deadline.hasExpired()) {
            for (QKeychain::Job *job : std::as_const(pending()))
                markOverdue(job);
            silent("a write");
        }
        QTimer timer;
        timer.start(5);
        co_await qCoro(&timer, &QTimer::timeout);
    }
}

bool CredentialStore::settleBlocking(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!pending().isEmpty() && overdue().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return pending().isEmpty();
}

// Starting a coroutine without waiting for it. The started task catches and
// logs its own errors, so nothing started this way can end the process.
// Started tasks are counted until they end, so whoever goes away with work
// still in flight (a test's environment, for one) can let it end first.
#pragma once
#include "errors.h"
#include "log.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>

namespace Tasks {

namespace detail {
void started();
void ended();

template<typename T>
QCoro::Task<> guarded(QCoro::Task<T> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << what << "failed:" << describeError(std::current_exception());
    }
    ended();
}
} // namespace detail

// Runs 'task' to its end in the background; a failure is written to the log as
// "<what> failed: <reason>".
template<typename T>
void detach(QCoro::Task<T> &&task, const QString &what)
{
    detail::started();
    detail::guarded(std::move(task), what);
}

// How many tasks started with detach() have not ended yet.
[[nodiscard]] int running();

// Runs the event loop until every task started with detach() has ended (also
// those started meanwhile) or 'bound' has passed. Answers whether none runs.
bool finish(std::chrono::milliseconds bound);

} // namespace Tasks

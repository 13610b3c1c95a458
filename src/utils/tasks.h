// Starting a coroutine without waiting for it. The started task catches and
// logs its own errors, so nothing started this way can end the process.
#pragma once
#include "errors.h"
#include "log.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace Tasks {

namespace detail {
template<typename T>
QCoro::Task<> guarded(QCoro::Task<T> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << what << "failed:" << describeError(std::current_exception());
    }
}
} // namespace detail

// Runs 'task' to its end in the background; a failure is written to the log as
// "<what> failed: <reason>".
template<typename T>
void detach(QCoro::Task<T> &&task, const QString &what)
{
    detail::guarded(std::move(task), what);
}

} // namespace Tasks

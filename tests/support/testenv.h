// Per-test environment: a temporary data directory, installation settings
// pointing at a FakeBackend on 127.0.0.1, online or offline through the probe
// host, a credential-store service of its own, and fresh database, preference
// and toast state. Create one at the start of each test function (or in init()).
#pragma once
#include "fakebackend.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QString>
#include <exception>
#include <optional>
#include <QTemporaryDir>
#include <memory>

class TestEnv
{
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    [[nodiscard]] FakeBackend &backend() { return *m_backend; }
    [[nodiscard]] QString dataDir() const { return m_dir.path(); }

    // The probe host resolves ("localhost") or does not ("offline.invalid").
    void setOnline(bool online);

    // Bounds of every backend call (the installation's timeouts), short in
    // tests that make the backend stall.
    void setTimeouts(int connectMs, int idleMs);

    // Blocking helpers around the preference store.
    void store(const QString &key, const QString &value);
    [[nodiscard]] QString read(const QString &key);
    // Stores "url" (the fake's host:port), "key" and "outlet".
    void storeCompany(const QString &outlet = QStringLiteral("1"), const QString &key = QStringLiteral("DEMO"));

    // Runs a task to completion on the event loop (rethrows its exception).
    template<typename T>
    static T wait(QCoro::Task<T> &&task);
    static void wait(QCoro::Task<> &&task);

    // Messages shown by MyToast since the environment was created.
    [[nodiscard]] QStringList toasts() const;

    // Opens the database with SQLite directly (bypassing the client) to check
    // or prepare contents: a statement, its rows as text.
    QList<QStringList> sql(const QString &statement) const; // also for statements without rows
    // The keys of the queued orders, oldest first.
    [[nodiscard]] QStringList queuedKeys() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FakeBackend> m_backend;
};

namespace TestEnvDetail {
// Runs the event loop until 'done' is set; aborts the test run when a task
// never finishes, rather than leaving it to the watchdog.
void runUntil(const bool &done, QEventLoop &loop);

template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error, bool *done,
                      QEventLoop *loop)
{
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace TestEnvDetail

// QCoro::waitFor swallows the exception of a failed task and then waits
// forever; this one hands the exception on to the caller.
template<typename T>
T TestEnv::wait(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = TestEnvDetail::capture(std::move(task), &result, &error, &done, &loop);
    TestEnvDetail::runUntil(done, loop);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

#include "testenv.h"

#include "app/mytoast.h"
#include "database/databasehelper.h"
#include "model/printing/kitchentickets.h"
#include "model/printing/receiptprinting.h"
#include "networking/connectionstate.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "utils/tasks.h"

#include <QCoreApplication>
#include <QTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

TestEnv::TestEnv()
    : m_backend(std::make_unique<FakeBackend>())
{
    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.imageUrl = m_backend->baseUrl();
    installation.directoryService = m_backend->baseUrl();
    installation.probeHost = QStringLiteral("localhost");
    installation.keychainService =
        QStringLiteral("Tarvik POS test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    installation.dataDir = m_dir.path();
    DatabaseHelper::instance().closeForTesting();
    OfflineData::resetForTesting();
    Installation::setCurrent(installation);
    MyToast::instance()->clearHistory();
    MyToast::instance()->queue()->clear();
    // Each test starts without knowing the connection (an earlier test's
    // outage would send this one's orders to the queue).
    ConnectionState::instance().forget();
    // As in the client, the receipt and the drawer follow placements.
    ReceiptPrinting::instance();
    KitchenTickets::instance();
}

TestEnv::~TestEnv()
{
    // Work a test started in the background (a screen's load, a refresh) ends
    // here, before the test's database and backend go away: none runs on into
    // the next test's database or stays suspended when the process exits.
    if (!Tasks::finish(std::chrono::seconds(120)))
        qFatal("TestEnv: %d background tasks still running after 120 s", Tasks::running());
    // Leave nothing behind in the credential store.
    wait(OfflineData::deleteOfflineData(QStringLiteral("token")));
    wait(OfflineData::deleteOfflineData(QStringLiteral("password")));
    try {
        // Caught because an exception that leaves a destructor ends the process.
        wait(OfflineData::flush());
    } catch (const std::exception &e) {
        qWarning("TestEnv: %s", e.what()); // a credential store that does not answer
    }
    // The members go after this body, m_backend first and then m_dir, which deletes its directory;
    // the database file has to be closed by then.
    DatabaseHelper::instance().closeForTesting();
    OfflineData::resetForTesting();
}

void TestEnv::setOnline(bool online)
{
    // Works on a copy with just the probe host changed, so timeouts set earlier stay.
    Installation installation = Installation::current();
    installation.probeHost = online ? QStringLiteral("localhost") : QStringLiteral("offline.invalid");
    Installation::setCurrent(installation);
}

void TestEnv::setTimeouts(int connectMs, int idleMs)
{
    Installation installation = Installation::current();
    installation.connectTimeoutMs = connectMs;
    installation.idleTimeoutMs = idleMs;
    Installation::setCurrent(installation);
}

void TestEnv::store(const QString &key, const QString &value)
{
    wait(OfflineData::addOfflineData(key, value));
}

QString TestEnv::read(const QString &key)
{
    return wait(OfflineData::getOfflineData(key));
}

void TestEnv::storeCompany(const QString &outlet, const QString &key)
{
    store(QStringLiteral("url"), m_backend->hostPort());
    store(QStringLiteral("key"), key);
    store(QStringLiteral("outlet"), outlet);
}

namespace {
// The pointers lead into wait()'s frame, which stays until done is set. A failed task has to set
// it too, or the loop would run until the guard aborts.
QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace

void TestEnvDetail::runUntil(const bool &done, QEventLoop &loop)
{
    // A task that never suspended is finished already, and its quit() went to a loop that was not
    // running yet; exec() would now block until the guard fires.
    if (done)
        return;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop,
                     [] { qFatal("TestEnv::wait: the task did not finish within 120 s"); });
    guard.start(120'000);
    // exec() can return early, for instance when the application is told to quit, so the flag
    // decides.
    while (!done)
        loop.exec();
}

void TestEnv::wait(QCoro::Task<> &&task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    auto runner = captureVoid(std::move(task), &error, &done, &loop);
    TestEnvDetail::runUntil(done, loop);
    if (error)
        std::rethrow_exception(error);
}

QStringList TestEnv::toasts() const
{
    return MyToast::instance()->history();
}

QList<QStringList> TestEnv::sql(const QString &statement) const
{
    const QString name = QStringLiteral("testenv-direct");
    QList<QStringList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("demodb")));
        if (!db.open())
            qFatal("cannot open the test database");
        QSqlQuery query(db);
        if (!query.exec(statement))
            qWarning() << "sql failed:" << query.lastError().text();
        while (query.next()) {
            QStringList row;
            // SQL NULL becomes the text NULL, which tells it from an empty string.
            for (int i = 0; i < query.record().count(); ++i)
                row << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            rows << row;
        }
    }
    // db and query are gone with the inner scope; Qt requires that before a connection is removed.
    QSqlDatabase::removeDatabase(name);
    return rows;
}

QStringList TestEnv::queuedKeys() const
{
    QStringList keys;
    for (const QStringList &row : sql(QStringLiteral("SELECT key FROM tbl_datalist ORDER BY tbl_datalist_id")))
        keys.append(row[0]);
    return keys;
}

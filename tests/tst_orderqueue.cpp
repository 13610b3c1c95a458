// The offline order queue: passes (oldest first, refused orders stay, one
// pass at a time), offline and closed-session passes, rows without their
// document, removing everything, and the document store file.
#include "checkoutfixture.h"

#include "app/mytoast.h"
#include "model/orders/ordermodel.h"
#include "model/orders/orderstore.h"
#include "model/orders/refusedorders.h"
#include "model/workprogress.h"
#include "utils/errors.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Checkout;

namespace {

// Queues one order (one cart line with the given product id) offline.
void queueOrder(TestEnv &env, qint64 productId)
{
    // Offline, placeOrder puts the order into the queue instead of posting it, so the backend's
    // log stays empty until a pass runs.
    env.setOnline(false);
    // The product id is what tells the orders apart later: it comes back as the first invoice
    // product's id in the posted body, where postedIds reads it.
    addLines({{productId, QStringLiteral("C%1").arg(productId), QStringLiteral("1"), QStringLiteral("P"),
               QStringLiteral("2.5"), 1, QStringLiteral("0.0")}});
    QVERIFY(TestEnv::wait(OrderModel::placeOrder(
        PaymentDetails{QStringLiteral("0"), QString(), QStringLiteral("Master"), QStringLiteral("5"), 0, 0.0,
                       QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 2.5, 2.5, 0.0})));
    // Leaves the environment online, so a test that wants an offline pass must switch it off after
    // its last queueOrder.
    env.setOnline(true);
}

// The product id of each order posted, in order.
QList<int> postedIds(TestEnv &env)
{
    QList<int> ids;
    // Posts count as soon as the backend has recorded them, whatever the answer, so a refused or
    // unanswered order appears here too. Reading the first product is enough because queueOrder
    // places one cart line per order.
    for (const RecordedRequest &request : env.backend().requests(QStringLiteral("POST"), kOrders))
        ids.append(int(JsonUtil::parse(request.body)["invoice"]["invoiceProducts"][0]["id"].get<qint64>()));
    return ids;
}

// The keys of the documents in the order store, as opposed to env.queuedKeys(), which gives the
// rows of the database. A queued order needs both under the same key, so the tests compare the two
// lists.
QStringList storedKeys()
{
    return TestEnv::wait(OrderStore::instance().keys());
}

// An immediate answer with an empty JSON object as its body, for tests in which the status alone
// decides what happens to the order.
FakeResponse answer(int status)
{
    return FakeResponse{.status = status, .body = "{}", .headers = {}};
}

// The ways the store's file can fail to be read, made for real for the
// length of one call: every file descriptor of the process taken, the
// permission removed (as root: the process acts as "nobody" meanwhile,
// since root reads any file), and a read error (the file replaced by a link
// to /proc/self/mem, whose first page is no mapped memory: EIO).
enum class ReadFailure { Descriptors, Permission, ReadError };

class UnreadableStore
{
public:
    UnreadableStore(ReadFailure failure, QString dir)
        : m_failure(failure)
        , m_dir(std::move(dir))
        , m_file(m_dir + QStringLiteral("/order.json"))
    {
        switch (m_failure) {
        case ReadFailure::Descriptors:
            takeDescriptors();
            break;
        case ReadFailure::Permission:
            QFile::setPermissions(m_file, {});
            if (::geteuid() == 0) {
                QFile::setPermissions(m_dir, QFileDevice::Permissions(0x7111));
                m_asNobody = ::seteuid(kNobody) == 0;
            }
            break;
        case ReadFailure::ReadError:
            QFile::rename(m_file, m_file + QStringLiteral(".kept"));
            QFile::link(QStringLiteral("/proc/self/mem"), m_file);
            break;
        }
    }
    ~UnreadableStore()
    {
        switch (m_failure) {
        case ReadFailure::Descriptors:
            for (const int fd : m_taken)
                ::close(fd);
            ::setrlimit(RLIMIT_NOFILE, &m_limit);
            break;
        case ReadFailure::Permission:
            if (m_asNobody)
                (void)::seteuid(0);
            QFile::setPermissions(m_dir, QFileDevice::Permissions(0x7700));
            QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            break;
        case ReadFailure::ReadError:
            QFile::remove(m_file);
            QFile::rename(m_file + QStringLiteral(".kept"), m_file);
            break;
        }
    }
    UnreadableStore(const UnreadableStore &) = delete;
    UnreadableStore &operator=(const UnreadableStore &) = delete;

private:
    static constexpr uid_t kNobody = 65534;

    // Lowers the limit to what a test process can fill, then fills it.
    void takeDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit low = m_limit;
        low.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, 1024);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            m_taken.append(fd);
        }
    }

    ReadFailure m_failure;
    QString m_dir;
    QString m_file;
    rlimit m_limit{};
    QList<int> m_taken;
    bool m_asNobody = false;
};

} // namespace

Q_DECLARE_METATYPE(ReadFailure)
Q_DECLARE_METATYPE(FakeResponse)

class TestOrderQueue : public QObject
{
    Q_OBJECT

private slots:
    // The answers 201, 503 and 200 meet orders 1, 2 and 3. Both 200 and 201 count as accepted, and
    // the 503 does not stop the pass: order 3 still goes, and order 2 alone keeps its row and
    // document.
    void passSendsOldestFirstAndKeepsRefused()
    {
        TestEnv env;
        openSession(env, 201);
        queueOrder(env, 1);
        queueOrder(env, 2);
        queueOrder(env, 3);
        // Taken before the pass, since keys[1] is needed afterwards to recognise the second order.
        const QStringList keys = env.queuedKeys();
        QCOMPARE(keys.size(), 3);
        QCOMPARE(storedKeys(), keys);
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(201));
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(503));
        env.backend().queue(QStringLiteral("POST"), kOrders, answer(200));

        TestEnv::wait(OrderModel::fetchData());

        QCOMPARE(postedIds(env), (QList<int>{1, 2, 3}));
        QCOMPARE(env.queuedKeys(), QStringList{keys[1]});
        QCOMPARE(storedKeys(), QStringList{keys[1]});
        // value(0) gives an empty request if nothing was posted, so the comparisons below fail
        // instead of reading past the end of the list.
        const auto post = env.backend().requests(QStringLiteral("POST"), kOrders).value(0);
        QCOMPARE(post.query, QStringLiteral("outlet=1&pos_id=42"));
        QCOMPARE(post.header(QStringLiteral("Authorization")), QStringLiteral("Token tok-123"));
        QCOMPARE(post.header(QStringLiteral("content-type")), QStringLiteral("application/json"));

        // The refused order goes again with the next pass.
        env.backend().clearLog();
        // The three queued answers are used up by now, so this post gets the 201 given to
        // openSession.
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(postedIds(env), QList<int>{2});
        QVERIFY(env.queuedKeys().isEmpty());
        QVERIFY(storedKeys().isEmpty());
        // Once the last document is gone the store file remains, holding an empty object.
        QFile file(env.dataDir() + QStringLiteral("/order.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{}"));
    }

    // A backend whose order address itself answers 404 (a wrong address, a
    // proxy) refuses no order: a 404 that is no order's answer, or the same
    // 404 for the next order, ends the pass with the queue as it was and
    // says so; the orders go once the address answers again. A 404 with an
    // order's answer that the next order does not get refuses that order.
    void missingOrderAddressKeepsTheQueue_data()
    {
        QTest::addColumn<int>("orders");
        QTest::addColumn<QList<FakeResponse>>("answers");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QList<int>>("setAside");
        QTest::addColumn<QList<int>>("sent");
        const FakeResponse page{.status = 404, .body = "<h1>Not Found</h1>", .contentType = "text/html; charset=utf-8"};
        const FakeResponse empty{.status = 404, .body = "", .contentType = "text/plain; charset=utf-8"};
        const FakeResponse json{.status = 404, .body = R"({"detail":"Not found."})"};
        const FakeResponse other{.status = 404, .body = R"({"detail":"No such product: 7"})"};
        // clang-format off
        QTest::newRow("a page, not an order's answer") << 3 << QList<FakeResponse>{page} << 1 << QList<int>{} << QList<int>{};
        QTest::newRow("an empty 404") << 3 << QList<FakeResponse>{empty} << 1 << QList<int>{} << QList<int>{};
        QTest::newRow("the same JSON 404 twice") << 3 << QList<FakeResponse>{json, json} << 2 << QList<int>{} << QList<int>{};
        QTest::newRow("a JSON 404 for one order") << 3 << QList<FakeResponse>{json, answer(201), answer(201)} << 3 << QList<int>{1} << QList<int>{2, 3};
        QTest::newRow("two other JSON 404s") << 3 << QList<FakeResponse>{json, other, answer(201)} << 3 << QList<int>{1, 2} << QList<int>{3};
        QTest::newRow("the last order, a JSON 404") << 2 << QList<FakeResponse>{answer(201), json} << 2 << QList<int>{2} << QList<int>{1};
        // clang-format on
    }
    void missingOrderAddressKeepsTheQueue()
    {
        QFETCH(int, orders);
        QFETCH(QList<FakeResponse>, answers);
        QFETCH(int, posts);
        QFETCH(QList<int>, setAside);
        QFETCH(QList<int>, sent);
        TestEnv env;
        openSession(env, 201);
        for (int id = 1; id <= orders; ++id)
            queueOrder(env, id);
        const QStringList keys = env.queuedKeys();
        for (const FakeResponse &response : answers)
            env.backend().queue(QStringLiteral("POST"), kOrders, response);

        TestEnv::wait(OrderModel::fetchDataBG());

        QCOMPARE(env.backend().count(QStringLiteral("POST"), kOrders), posts);
        QStringList asideKeys;
        for (const int id : setAside)
            asideKeys << keys[id - 1];
        const QSet<QString> refused = TestEnv::wait(RefusedOrders::keys());
        QCOMPARE(refused, QSet<QString>(asideKeys.begin(), asideKeys.end()));
        const bool missing = sent.isEmpty() && setAside.isEmpty();
        QCOMPARE(env.toasts().contains(QStringLiteral("The backend's order address was not found")), missing);
        QCOMPARE(env.queuedKeys().size(), orders - int(sent.size()));
        if (!missing)
            return;
        QCOMPARE(storedKeys(), keys);
        env.backend().clearLog();
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(postedIds(env).size(), orders);
        QVERIFY(env.queuedKeys().isEmpty());
    }

    // A redirected queued order stays queued with its document, and is
    // not sent on.
    void redirectedOrderStaysQueued_data() { redirectTable(); }
    void redirectedOrderStaysQueued()
    {
        QFETCH(int, status);
        QFETCH(bool, sameOrigin);
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        const QStringList keys = env.queuedKeys();
        redirectOrders(env, status, landing(env, sameOrigin));

        TestEnv::wait(OrderModel::fetchData());

        // One post means the redirect was not retried. The landing address is checked for both
        // methods because HTTP clients may follow a redirected POST either as a GET (303, commonly
        // 301 and 302) or as a repeated POST (307, 308).
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kOrders), 1);
        QCOMPARE(env.backend().count(QStringLiteral("GET"), kLanding), 0);
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kLanding), 0);
        QCOMPARE(env.queuedKeys(), keys);
        QCOMPARE(storedKeys(), keys);
    }

    // Offline: fetchData says so, fetchDataBG does not; nothing changes.
    void offlinePass_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("fetchData") << false << QStringList{QStringLiteral("Please Check Your Internet Connectivity")};
        QTest::newRow("fetchDataBG") << true << QStringList{};
    }
    void offlinePass()
    {
        QFETCH(bool, background);
        QFETCH(QStringList, toasts);
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        // Drops toasts left by the set-up, so that the comparison below sees those of the pass
        // alone.
        MyToast::instance()->clearHistory();
        // Has to follow queueOrder, which switches the environment back online.
        env.setOnline(false);

        TestEnv::wait(background ? OrderModel::fetchDataBG() : OrderModel::fetchData());

        QCOMPARE(env.toasts(), toasts);
        // No request of any kind: an offline pass does not ask for the session either.
        QCOMPARE(env.backend().requests().size(), 0);
        QCOMPARE(env.queuedKeys().size(), 1);
        QCOMPARE(storedKeys().size(), 1);
    }

    // With the session closed the pass returns normally, without an exception or a toast, and the
    // order waits for a later pass.
    void closedSessionEndsSilently()
    {
        TestEnv env;
        openSession(env, 201, true);
        queueOrder(env, 1);
        MyToast::instance()->clearHistory();
        TestEnv::wait(OrderModel::fetchData());
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kOrders), 0);
        QCOMPARE(env.queuedKeys().size(), 1);
        QVERIFY(env.toasts().isEmpty());
    }

    void emptyQueueStillAsksForTheSession()
    {
        TestEnv env;
        openSession(env);
        // Creates the table without queueing anything; a pass over a missing table throws
        // DatabaseError.
        TestEnv::wait(OrderModel::createDataList());
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(env.backend().count(QStringLiteral("GET"), kSession), 2);
        QCOMPARE(env.backend().count(QStringLiteral("POST"), kOrders), 0);
    }

    // The outlet is read when the pass runs and is not kept with the order: an order queued before
    // the change goes out with outlet=7, while pos_id stays 42.
    void sentToTheOutletOfThePass()
    {
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        env.store(QStringLiteral("outlet"), QStringLiteral("7"));
        TestEnv::wait(OrderModel::fetchData());
        QCOMPARE(env.backend().requests(QStringLiteral("POST"), kOrders).value(0).query,
                 QStringLiteral("outlet=7&pos_id=42"));
    }

    // The table comes into being with the first queued order or with createDataList. Until then
    // both calls throw, and they do so before any request or toast.
    void beforeTheFirstQueuedOrderTheTableIsMissing()
    {
        TestEnv env;
        openSession(env);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TestEnv::wait(OrderModel::fetchData()));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TestEnv::wait(OrderModel::removeAllOrder()));
        QCOMPARE(env.backend().requests().size(), 0);
        QVERIFY(env.toasts().isEmpty());
    }

    // A row whose document is gone is never sent (as null or otherwise):
    // it stays, and the orders around it go.
    void rowWithoutDocumentStays()
    {
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        // Inserted straight into the table, past OrderModel, so no document is ever stored under
        // this key.
        const Row ghost = {{QStringLiteral("key"), QStringLiteral("2020-01-01 00:00:00.000")}};
        TestEnv::wait(DatabaseHelper::instance().insertTable(ghost, QStringLiteral("tbl_datalist")));
        queueOrder(env, 3);

        TestEnv::wait(OrderModel::fetchData());

        QCOMPARE(postedIds(env), (QList<int>{1, 3}));
        for (const RecordedRequest &request : env.backend().requests(QStringLiteral("POST"), kOrders))
            QVERIFY(request.body != "null");
        QCOMPARE(env.queuedKeys(), QStringList{QStringLiteral("2020-01-01 00:00:00.000")});
    }

    // A pass asked for while another runs waits for it: each order is sent once.
    void overlappingPassesSendEachOrderOnce()
    {
        TestEnv env;
        openSession(env);
        // The delay keeps the first pass busy long enough for the other two to be asked for while
        // it still runs.
        env.backend().on(QStringLiteral("POST"), kOrders,
                         FakeResponse{.status = 201, .body = "{}", .delayMs = 30, .headers = {}});
        for (int id = 1; id <= 4; ++id)
            queueOrder(env, id);

        // All three passes are made before the first is waited for. If each worked from its own
        // list of rows, an order could be posted up to three times.
        auto background = OrderModel::fetchDataBG();
        auto cashier = OrderModel::fetchData();
        auto another = OrderModel::fetchDataBG();
        TestEnv::wait(std::move(background));
        TestEnv::wait(std::move(cashier));
        TestEnv::wait(std::move(another));

        QCOMPARE(postedIds(env), (QList<int>{1, 2, 3, 4}));
        QVERIFY(env.queuedKeys().isEmpty());
        QVERIFY(storedKeys().isEmpty());
    }

    // A request that fails outright throws HttpError and ends the pass, unlike a refusing status,
    // which merely leaves that order behind. Neither order loses its row or document.
    void failedPostEndsThePassAndKeepsTheRest()
    {
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        queueOrder(env, 2);
        DroppingServer server;
        // Set after queueing; the pass takes the address from the stored settings when it runs.
        env.store(QStringLiteral("url"), server.hostPort());
        QVERIFY_THROWS_EXCEPTION(HttpError, TestEnv::wait(OrderModel::fetchData()));
        QCOMPARE(env.queuedKeys().size(), 2);
        QCOMPARE(storedKeys().size(), 2);
    }

    // A post that is never answered ends the pass after the idle timeout:
    // the order stays queued and the queue is free for the next pass.
    void stalledPostEndsThePassAndFreesTheQueue()
    {
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        queueOrder(env, 2);
        env.setTimeouts(5000, 300);
        // Queued once, so just the first post stalls; the later ones get the answer set by
        // openSession.
        env.backend().queue(QStringLiteral("POST"), kOrders,
                            FakeResponse{.status = 201, .stall = FakeResponse::Stall::Answer});
        QVERIFY_THROWS_EXCEPTION(HttpError, TestEnv::wait(OrderModel::fetchData()));
        QCOMPARE(env.queuedKeys().size(), 2);
        QCOMPARE(storedKeys().size(), 2);

        TestEnv::wait(OrderModel::fetchData());
        // The first 1 is the stalled post, which the backend recorded without answering; 1 and 2
        // then come from the second pass.
        QCOMPARE(postedIds(env), (QList<int>{1, 1, 2}));
        QVERIFY(env.queuedKeys().isEmpty());
    }

    // A pass shows how many of the orders it found it has sent, from 0 of N
    // while the first post is out, and shows nothing once it has ended,
    // however it ended. An empty queue shows nothing.
    void passReportsOrdersSent_data()
    {
        // clang-format off
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QList<int>>("answers"); // status per queued order; 0: never answered
        // The progress texts in the order they appear, starting with the one shown before anything
        // is sent.
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<bool>("fails");
        // The first arg fills %1 and the second %2: of.arg(1).arg(3) gives "Sending orders: 1 of 3
        // sent".
        const QString of = QStringLiteral("Sending orders: %1 of %2 sent");
        QTest::newRow("all sent") << "fake" << QList<int>{201, 200, 201}
                                  << QStringList{of.arg(0).arg(3), of.arg(1).arg(3), of.arg(2).arg(3), of.arg(3).arg(3)}
                                  << false;
        // The refused order neither raises the count nor causes a repeated text, so three orders
        // end at 2 of 3.
        QTest::newRow("one refused") << "fake" << QList<int>{201, 400, 201}
                                     << QStringList{of.arg(0).arg(3), of.arg(1).arg(3), of.arg(2).arg(3)} << false;
        // The first order is counted, then the second gets no answer and the pass ends with
        // HttpError at 1 of 2.
        QTest::newRow("stalled backend") << "fake" << QList<int>{201, 0}
                                         << QStringList{of.arg(0).arg(2), of.arg(1).arg(2)} << true;
        // The two statuses serve here just to set the number of orders, since the posts go to the
        // other server.
        QTest::newRow("failing backend") << "dropping" << QList<int>{201, 201} << QStringList{of.arg(0).arg(2)}
                                         << true;
        // The count is shown before the pass gives up for lack of a network, and it gives up
        // without an exception.
        QTest::newRow("offline") << "offline" << QList<int>{201, 201} << QStringList{of.arg(0).arg(2)} << false;
        QTest::newRow("empty queue") << "fake" << QList<int>{} << QStringList{} << false;
        // clang-format on
    }
    void passReportsOrdersSent()
    {
        QFETCH(QString, backend);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, seen);
        QFETCH(bool, fails);
        TestEnv env;
        openSession(env);
        // Needed for the empty queue, where no queueOrder creates the table.
        TestEnv::wait(OrderModel::createDataList());
        for (int id = 1; id <= answers.size(); ++id)
            queueOrder(env, id);
        // The 300 limit must stay well above the 50 ms delay of the normal answers, or those would
        // time out as well.
        env.setTimeouts(5000, 300);
        for (const int status : answers)
            env.backend().queue(QStringLiteral("POST"), kOrders,
                                status ? FakeResponse{.status = status, .body = "{}", .delayMs = 50, .headers = {}}
                                       : FakeResponse{.status = 201, .stall = FakeResponse::Stall::Answer});
        // Declared outside the condition so that the server lives until the pass has ended.
        DroppingServer dropping;
        if (backend == u"dropping")
            env.store(QStringLiteral("url"), dropping.hostPort());
        env.setOnline(backend != u"offline");

        WorkProgress &progress = WorkProgress::orderSending();
        QStringList shown;
        // The change that ends the progress also arrives here, but isRunning() is false by then,
        // so its empty text is not recorded.
        const QMetaObject::Connection watch = connect(&progress, &WorkProgress::changed, this, [&] {
            if (progress.isRunning())
                shown << progress.text();
        });
        bool failed = false;
        // Only HttpError is expected; any other exception leaves the test and fails it.
        try {
            TestEnv::wait(OrderModel::fetchDataBG());
        } catch (const HttpError &) {
            failed = true;
        }
        // The lambda refers to the local list, so it is detached before the checks, which may
        // return from the function early.
        disconnect(watch);

        QCOMPARE(shown, seen);
        QCOMPARE(failed, fails);
        QVERIFY(!progress.isRunning());
        QCOMPARE(progress.text(), QString());
    }

    // While another connection holds the database's write lock, the pass
    // deletes each sent order's row once the lock is free, before it sends
    // the next order.
    void passDeletesWhileTheDatabaseIsBusy()
    {
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        queueOrder(env, 2);
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open((env.dataDir() + QStringLiteral("/demodb")).toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once without changing anything. Others can still
        // read, so the pass finds its orders and posts the first, but cannot delete the row.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Tells a timer that never fired (-1) from one that fired before any post (0).
        int postsWhileLocked = -1;
        // The timer needs this thread's event loop, so the pass must wait for the lock without
        // blocking the thread; otherwise the COMMIT could not run in the meantime.
        QTimer::singleShot(300, [&] {
            postsWhileLocked = env.backend().count(QStringLiteral("POST"), kOrders);
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        TestEnv::wait(OrderModel::fetchData());
        sqlite3_close(other);
        // Order 1 was out and order 2 held back while the lock stood. Sending on before the
        // deletion would have given 2.
        QCOMPARE(postsWhileLocked, 1);
        QCOMPARE(postedIds(env), (QList<int>{1, 2}));
        QVERIFY(env.queuedKeys().isEmpty());
    }

    // Emptying the queue removes rows and documents alike and needs neither a connection nor a
    // session request.
    void removeAllOrderWithoutNetwork()
    {
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        queueOrder(env, 2);
        env.backend().clearLog();
        env.setOnline(false);

        TestEnv::wait(OrderModel::removeAllOrder());

        QCOMPARE(env.backend().requests().size(), 0);
        QVERIFY(env.queuedKeys().isEmpty());
        QVERIFY(storedKeys().isEmpty());
        // With no toasts the index is -1, for which value() returns an empty string, so the check
        // fails cleanly.
        QVERIFY(env.toasts().value(env.toasts().size() - 1) == QStringLiteral("Order Created Successfully"));
    }

    // Documents left without a row (a crash between storing a document and
    // writing its row, or between a pass's deletions and its compaction)
    // are dropped by the next pass; documents with rows stay.
    void passDropsDocumentsWithoutRows()
    {
        // The 400 keeps the real order in the queue, so that the pass has one document to keep and
        // one to drop.
        TestEnv env;
        openSession(env, 400);
        queueOrder(env, 1);
        // addData writes the document alone, which leaves it without a row.
        TestEnv::wait(OrderModel::addData(Json{{"orphan", true}}, QStringLiteral("2019-05-05 05:05:05.005")));
        QCOMPARE(storedKeys().size(), 2);
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(storedKeys(), env.queuedKeys());
        // Rules out that the two lists above are equal merely because both are empty.
        QCOMPARE(env.queuedKeys().size(), 1);
    }

    // The documents of sent orders go only once the deletions of their rows
    // are on the disk: while a reader holds the checkpoint back (for the
    // connection's busy timeout) they stay, and a later pass drops them.
    void compactionWaitsForTheCheckpoint()
    {
        TestEnv env;
        openSession(env);
        queueOrder(env, 1);
        queueOrder(env, 2);
        sqlite3 *reader = nullptr;
        QCOMPARE(sqlite3_open((env.dataDir() + QStringLiteral("/demodb")).toUtf8().constData(), &reader), SQLITE_OK);
        // BEGIN by itself takes no snapshot; the SELECT does, and the open transaction holds it
        // until COMMIT. That is what keeps the checkpoint from completing.
        QCOMPARE(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM tbl_datalist", nullptr, nullptr, nullptr),
                 SQLITE_OK);

        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(postedIds(env), (QList<int>{1, 2}));
        QVERIFY(env.queuedKeys().isEmpty());
        // The rows are gone but both documents remain. Dropping them earlier would risk that,
        // after a crash, a row returns without its document, and such a row is never sent.
        QCOMPARE(storedKeys().size(), 2);

        QCOMPARE(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(reader);
        // The queue is already empty here, so this pass has nothing to post, yet it still clears
        // out the leftover documents.
        TestEnv::wait(OrderModel::fetchDataBG());
        QVERIFY(storedKeys().isEmpty());
    }

    // Works on documents alone, with no rows and no session.
    void storeOperations()
    {
        TestEnv env;
        TestEnv::wait(OrderModel::addData(Json{{"a", 1}, {"b", 2.0}}, QStringLiteral("k1")));
        TestEnv::wait(OrderModel::addData(Json{{"c", "é"}}, QStringLiteral("k2")));
        // Storing under an existing key replaces the document and does not merge it:
        // {"a":1,"b":2.0} becomes {"a":3}, without the old b.
        TestEnv::wait(OrderModel::addData(Json{{"a", 3}}, QStringLiteral("k1")));
        QCOMPARE(JsonUtil::dump(*TestEnv::wait(OrderModel::getData(QStringLiteral("k1")))), QByteArray(R"({"a":3})"));
        // An unknown key gives an empty optional, not an exception.
        QVERIFY(!TestEnv::wait(OrderModel::getData(QStringLiteral("nope"))).has_value());
        TestEnv::wait(OrderModel::removeData(QStringLiteral("k1")));
        QFile file(env.dataDir() + QStringLiteral("/order.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The removed document is gone from the file itself, and the é stands there as UTF-8, not
        // as an escape.
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral(R"({"k2":{"c":"é"}})"));
    }

    // A store file written before is read member by member, each document
    // exactly as it stands in the file.
    void storeFileRead_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("keys");
        // Compared as bytes, because parsing and writing again could alter spellings such as 10.0
        // or 1e2.
        QTest::addColumn<QByteArrayList>("documents");
        QTest::addColumn<bool>("setAside");
        // The escaped quote inside y must not be taken for the end of the string, and a document
        // may be a list as well as an object.
        QTest::newRow("compact, byte for byte")
            << QByteArray("{\"a\":{\"x\":10.0,\"y\":\"\xc3\xa9\\\"q\",\"z\":1e2},\"b\":[1,2]}") << QStringList{"a", "b"}
            << QByteArrayList{"{\"x\":10.0,\"y\":\"\xc3\xa9\\\"q\",\"z\":1e2}", "[1,2]"} << false;
        // White space between members is not part of a document. A stored null comes back as the
        // text "null", which differs from a missing document.
        QTest::newRow("white space around members") << QByteArray("{ \"a\" : {\"x\":1} ,\n \"b\" : null }\n")
                                                   << QStringList{"a", "b"} << QByteArrayList{"{\"x\":1}", "null"} << false;
        // Keys are decoded, unlike documents: the escape in the file becomes the character é in
        // the key.
        QTest::newRow("escaped key") << QByteArray("{\"k\\u00e9\":{\"x\":1}}") << QStringList{QStringLiteral("k\u00e9")}
                                     << QByteArrayList{"{\"x\":1}"} << false;
        // The keys stay a, b although a is repeated after b, and a yields {"x":2}.
        QTest::newRow("key twice: first place, last document")
            << QByteArray("{\"a\":{\"x\":1},\"b\":{},\"a\":{\"x\":2}}") << QStringList{"a", "b"}
            << QByteArrayList{"{\"x\":2}", "{}"} << false;
        QTest::newRow("a list, not an object") << QByteArray("[1,2]") << QStringList{} << QByteArrayList{} << true;
        // One broken document spoils the whole file: not even its key is listed.
        QTest::newRow("broken inside a document") << QByteArray("{\"a\":{\"x\":[1,}}") << QStringList{}
                                                  << QByteArrayList{} << true;
        // The object is complete, but the text behind it is enough to have the file set aside.
        QTest::newRow("text after the object") << QByteArray("{\"a\":{}} x") << QStringList{} << QByteArrayList{} << true;
        // clang-format on
    }
    void storeFileRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, keys);
        QFETCH(QByteArrayList, documents);
        QFETCH(bool, setAside);
        TestEnv env;
        {
            // The inner block closes the file, so its content is written out before the store
            // reads it.
            QFile store(env.dataDir() + QStringLiteral("/order.json"));
            QVERIFY(store.open(QIODevice::WriteOnly));
            store.write(file);
        }
        QCOMPARE(storedKeys(), keys);
        // Runs over the keys, so a row's two lists must be equally long. "absent" stands for a
        // missing document and matches none of the expected ones.
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(TestEnv::wait(OrderStore::instance().get(keys[i])).value_or("absent"), documents[i]);
        QCOMPARE(QFile::exists(env.dataDir() + QStringLiteral("/order.json.damaged")), setAside);
    }

    // A store file that cannot be read at its first use in a run is never
    // written over: the call fails (a storage error, which a placement tells
    // as "Order not placed: the device cannot save its data"), the file is
    // read again at the next use, and every earlier document is still there.
    void unreadableStoreLosesNothing_data()
    {
        QTest::addColumn<ReadFailure>("failure");
        QTest::newRow("descriptors exhausted") << ReadFailure::Descriptors;
        QTest::newRow("permission removed") << ReadFailure::Permission;
        QTest::newRow("read error") << ReadFailure::ReadError;
    }
    void unreadableStoreLosesNothing()
    {
        QFETCH(ReadFailure, failure);
        TestEnv env;
        const QByteArray before = R"({"a":{"paytype":"Cash"},"b":{"paytype":"Card"}})";
        const QString path = env.dataDir() + QStringLiteral("/order.json");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        OrderStore &store = OrderStore::instance();
        {
            const UnreadableStore unreadable(failure, env.dataDir());
            QVERIFY_THROWS_EXCEPTION(TarvikError, TestEnv::wait(store.putNew(QStringLiteral("c"), "{}")));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QCOMPARE(storedKeys(), (QStringList{"a", "b"}));
        QVERIFY(TestEnv::wait(store.putNew(QStringLiteral("c"), "{}")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(R"({"a":{"paytype":"Cash"},"b":{"paytype":"Card"},"c":{}})"));
    }

    // An unreadable store is kept aside, never overwritten, and queueing
    // goes on with a fresh store.
    void damagedStoreIsSetAside()
    {
        TestEnv env;
        {
            QFile file(env.dataDir() + QStringLiteral("/order.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Breaks off in the middle of a document, as an interrupted write would leave it.
            file.write("{\"half\":{\"paytype\":");
        }
        openSession(env);
        queueOrder(env, 1);
        // The fresh store holds the new order alone; nothing of "half" is carried over.
        QCOMPARE(storedKeys(), env.queuedKeys());
        QFile aside(env.dataDir() + QStringLiteral("/order.json.damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray("{\"half\":{\"paytype\":"));
    }
};

// Runs the tests with a QCoreApplication, which gives the timers and network their event loop
// without a display. The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestOrderQueue)
#include "tst_orderqueue.moc"

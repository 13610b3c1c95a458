// Damaged or full local storage during placement and queue passes: the
// cashier is told, the process goes on, and no queued order is lost.
#include "checkoutfixture.h"

#include "database/dbthread.h"
#include "model/orders/ordermodel.h"
#include "model/orders/orderstore.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>

using namespace Checkout;

namespace {

const QString kDamaged = QStringLiteral("Order not placed: the local database is damaged");
const QString kDiskFull = QStringLiteral("Order not placed: the disk is full");

QCoro::Task<bool> place()
{
    return OrderModel::placeOrder(
        PaymentDetails{QStringLiteral("0.0"), QString(), QStringLiteral("Master"), QStringLiteral("26.50"), 0, 0.0,
                       QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"), 25.5, 26.5, 1.0});
}

QStringList storedKeys()
{
    return TestEnv::wait(OrderStore::instance().keys());
}

// Places an order offline and answers its queue key.
QString queueOne(TestEnv &env)
{
    env.setOnline(false);
    addExampleCart();
    if (!TestEnv::wait(place()))
        throw TarvikError(QStringLiteral("the order was not queued"));
    const QStringList after = storedKeys();
    return after.constLast();
}

// Places an order and answers the toast it showed; the placement must end
// with a storage error.
QString placeFailing(TestEnv &env)
{
    const qsizetype before = env.toasts().size();
    try {
        TestEnv::wait(place());
    } catch (const StorageError &) {
        return env.toasts().mid(before).join(u" | ");
    }
    throw TarvikError(QStringLiteral("the placement did not fail with a storage error"));
}

QString databasePath(const TestEnv &env)
{
    return env.dataDir() + QStringLiteral("/demodb");
}

// Overwrites the database file (closed first, its journal files removed).
void rewriteDatabase(const TestEnv &env, const QByteArray &bytes)
{
    DatabaseHelper::instance().closeForTesting();
    QFile::remove(databasePath(env) + QStringLiteral("-wal"));
    QFile::remove(databasePath(env) + QStringLiteral("-shm"));
    QFile file(databasePath(env));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A sent order is one the backend has; every other one keeps its document.
void verifyNoOrderLost(TestEnv &env, const QStringList &queued)
{
    const int sent = int(env.backend().requests(QStringLiteral("POST"), kOrders).size());
    const QStringList kept = storedKeys();
    int still = 0;
    for (const QString &key : queued)
        still += kept.contains(key) ? 1 : 0;
    QCOMPARE(sent + still, int(queued.size()));
}

// Points the data directory at a small tmpfs (mounting needs root, or a
// user and mount namespace) and back at the old one when it goes.
class SmallDisk
{
public:
    SmallDisk()
    {
        m_mounted = ::mount("tmpfs", qPrintable(m_dir.path()), "tmpfs", 0, "size=6m") == 0;
        if (m_mounted)
            useDataDir(m_dir.path() + QStringLiteral("/data"));
    }
    ~SmallDisk()
    {
        if (!m_mounted)
            return;
        useDataDir(m_previous);
        ::umount2(qPrintable(m_dir.path()), MNT_DETACH);
    }
    [[nodiscard]] bool mounted() const { return m_mounted; }

    // Fills the free space with a file; answers its name.
    [[nodiscard]] QString fill() const
    {
        const QString name = m_dir.path() + QStringLiteral("/filler");
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return name;
        const QByteArray block(4096, 'x');
        while (file.write(block) == block.size() && file.flush()) {
        }
        return name;
    }

private:
    void useDataDir(const QString &dir)
    {
        TestEnv::wait(OfflineData::flush());
        DatabaseHelper::instance().closeForTesting();
        OfflineData::resetForTesting();
        Installation installation = Installation::current();
        if (m_previous.isEmpty())
            m_previous = installation.dataDir;
        installation.dataDir = dir;
        Installation::setCurrent(installation);
    }

    QTemporaryDir m_dir;
    QString m_previous;
    bool m_mounted = false;
};

} // namespace

class TestBadLocalState : public QObject
{
    Q_OBJECT

private slots:
    // A damaged database file or table: the placement is refused with a
    // clear toast, the cart (where readable) and every queued order stay.
    void damagedDatabase_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("cartReadable");
        QTest::newRow("not a database") << "not a database" << false;
        QTest::newRow("truncated") << "truncated" << false;
        QTest::newRow("cart table missing") << "drop cart" << false;
        QTest::newRow("queue table with other columns") << "queue columns" << true;
        QTest::newRow("queue key column renamed") << "queue key renamed" << true;
    }
    void damagedDatabase()
    {
        QFETCH(QString, damage);
        QFETCH(bool, cartReadable);
        TestEnv env;
        openSession(env);
        const QString queued = queueOne(env);
        addExampleCart();

        if (damage == u"not a database") {
            rewriteDatabase(env, QByteArray("these are the notes of the day, not a database\n").repeated(200));
        } else if (damage == u"truncated") {
            DatabaseHelper::instance().closeForTesting();
            QFile file(databasePath(env));
            QVERIFY(file.resize(4096 + 100));
            QFile::remove(databasePath(env) + QStringLiteral("-wal"));
            QFile::remove(databasePath(env) + QStringLiteral("-shm"));
        } else if (damage == u"drop cart") {
            env.sql(QStringLiteral("DROP TABLE tbl_cart"));
        } else if (damage == u"queue columns") {
            env.sql(QStringLiteral("DROP TABLE tbl_datalist"));
            env.sql(QStringLiteral("CREATE TABLE tbl_datalist (tbl_datalist_id INTEGER PRIMARY KEY, ref TEXT)"));
            env.sql(QStringLiteral("INSERT INTO tbl_datalist (ref) VALUES ('x')"));
        } else if (damage == u"queue key renamed") {
            env.sql(QStringLiteral("ALTER TABLE tbl_datalist RENAME COLUMN key TO order_key"));
        }

        QCOMPARE(placeFailing(env), kDamaged);
        if (cartReadable)
            QCOMPARE(cartRows(env), 2);
        QVERIFY(storedKeys().contains(queued));

        // A queue pass on the damaged database drops nothing it cannot see.
        env.setOnline(true);
        try {
            TestEnv::wait(OrderModel::fetchDataBG());
        } catch (const DatabaseError &) {
        }
        verifyNoOrderLost(env, {queued});
    }

    // A queue table that went missing is made again with a row for every
    // stored order, so the next pass sends them all.
    void lostQueueTableIsRebuiltFromTheStore()
    {
        TestEnv env;
        openSession(env);
        const QStringList queued = {queueOne(env), queueOne(env)};
        env.sql(QStringLiteral("DROP TABLE tbl_datalist"));

        env.setOnline(true);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TestEnv::wait(OrderModel::fetchDataBG()));
        QCOMPARE(storedKeys(), queued);

        const QString third = queueOne(env);
        const auto rows = env.sql(QStringLiteral("SELECT key FROM tbl_datalist ORDER BY tbl_datalist_id"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0][0], queued[0]);
        QCOMPARE(rows[1][0], queued[1]);
        QCOMPARE(rows[2][0], third);

        env.setOnline(true);
        TestEnv::wait(OrderModel::fetchDataBG());
        QCOMPARE(env.backend().requests(QStringLiteral("POST"), kOrders).size(), 3);
        QVERIFY(storedKeys().isEmpty());
    }

    // The backend took the order but the cart cannot be emptied: still a
    // success (placing it again would double it), and the cashier is told.
    void acceptedOrderWithACartThatStays()
    {
        TestEnv env;
        openSession(env);
        addExampleCart();
        env.sql(QStringLiteral("CREATE TRIGGER keep_cart BEFORE DELETE ON tbl_cart "
                               "BEGIN SELECT RAISE(ABORT, 'the cart is kept'); END"));

        QVERIFY(TestEnv::wait(place()));
        QCOMPARE(env.backend().requests(QStringLiteral("POST"), kOrders).size(), 1);
        QCOMPARE(env.toasts(),
                 QStringList{QStringLiteral("The cart could not be emptied: remove its lines before the next order")});
    }

    // No room for the queued order: refused with a toast, the cart stays;
    // once there is room again the same cart is queued.
    void fullDiskDuringPlacement_data()
    {
        QTest::addColumn<bool>("realDisk");
        // Real ENOSPC on a small tmpfs (where the machine allows mounting),
        // and the database's own full condition through its page limit.
        QTest::newRow("small disk") << true;
        QTest::newRow("database page limit") << false;
    }
    void fullDiskDuringPlacement()
    {
        QFETCH(bool, realDisk);
        TestEnv env; // its sql() reads the test's own folder: the database is read through the client here
        std::unique_ptr<SmallDisk> disk;
        if (realDisk) {
            disk = std::make_unique<SmallDisk>();
            if (!disk->mounted())
                QSKIP("mounting a small tmpfs is not allowed here; the page-limit row covers the database");
        }
        openSession(env);
        // A queued order before the disk fills (the page-limit row needs the
        // queue table still to be made: the database cannot grow).
        const QStringList queued = realDisk ? QStringList{queueOne(env)} : QStringList();
        env.setOnline(false);
        addExampleCart();

        QString filler;
        if (realDisk) {
            filler = disk->fill();
        } else {
            const auto limit = [](SqlConnection &c) {
                auto count = c.exec(QStringLiteral("PRAGMA page_count"));
                count.next();
                const qint64 pages = count.value(0).toLongLong();
                count.finish();
                c.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
            };
            DbThread::instance().runBlocking(limit);
        }

        QCOMPARE(placeFailing(env), kDiskFull);
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().queryCart()).size(), 2);
        QCOMPARE(storedKeys(), queued);

        if (realDisk) {
            QVERIFY(QFile::remove(filler));
        } else {
            const auto unlimit = [](SqlConnection &c) { c.exec(QStringLiteral("PRAGMA max_page_count = 1073741823")); };
            DbThread::instance().runBlocking(unlimit);
        }
        QVERIFY(TestEnv::wait(place()));
        QVERIFY(TestEnv::wait(DatabaseHelper::instance().queryCart()).isEmpty());
        QCOMPARE(storedKeys().size(), queued.size() + 1);
        QCOMPARE(TestEnv::wait(DatabaseHelper::instance().countRows(QStringLiteral("tbl_datalist"))),
                 queued.size() + 1);
    }
};

QTEST_MAIN(TestBadLocalState)
#include "tst_badlocalstate.moc"

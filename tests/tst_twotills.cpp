// Two tills of one company queue an order at the same moment, so that their
// queue keys are the same (as two tills that queue in the same microsecond
// get), and send their queues to one backend that honours
// "Idempotency-Key". Each till is a process of its own on its own data
// folder (its own preferences, so its own device id). Every order the
// cashiers were told about is created, once each, whether the two orders
// are the same bytes or not, and none is set aside.
#include "checkoutfixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Checkout;

namespace {

constexpr int kBoundMs = 60000;

struct TillRun
{
    QString queued;
    int left = -1;
    int setAside = -1;
};

// Runs one till to its end and reads what it printed.
TillRun runTill(const QString &dataDir, const QString &hostPort, int product, const QString &at)
{
    QProcess till;
    till.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    till.start(QStringLiteral(TILLORDER_PROGRAM), {dataDir, hostPort, QString::number(product), at});
    TillRun run;
    if (!till.waitForFinished(kBoundMs) || till.exitCode() != 0)
        return run;
    for (const QByteArray &line : till.readAllStandardOutput().split('\n')) {
        if (line.startsWith("queued "))
            run.queued = QString::fromUtf8(line.mid(7));
        else if (line.startsWith("left "))
            run.left = line.mid(5).toInt();
        else if (line.startsWith("set aside "))
            run.setAside = line.mid(10).toInt();
    }
    return run;
}

} // namespace

class TestTwoTills : public QObject
{
    Q_OBJECT

private slots:
    void sameQueueKeyAtTwoTills_data()
    {
        QTest::addColumn<int>("productA");
        QTest::addColumn<int>("productB");
        QTest::newRow("the same order at both tills") << 7 << 7;
        QTest::newRow("other orders") << 7 << 8;
    }
    void sameQueueKeyAtTwoTills()
    {
        QFETCH(int, productA);
        QFETCH(int, productB);
        TestEnv env;
        openSession(env);
        env.backend().honourIdempotencyKeys(kOrders);
        const QString at = QStringLiteral("2024-05-10T12:00:00.000");
        QTemporaryDir tillA;
        QTemporaryDir tillB;
        const TillRun a = runTill(tillA.path(), env.backend().hostPort(), productA, at);
        const TillRun b = runTill(tillB.path(), env.backend().hostPort(), productB, at);
        QVERIFY(!a.queued.isEmpty());
        QCOMPARE(b.queued, a.queued);

        const QList<RecordedRequest> posts = env.backend().requests(QStringLiteral("POST"), kOrders);
        const int created = int(env.backend().created(kOrders).size());
        qInfo().noquote() << QStringLiteral("%1: 2 orders told queued under the key \"%2\", %3 posts, %4 created, "
                                            "%5 and %6 left queued, %7 and %8 set aside")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()), a.queued)
                                 .arg(posts.size())
                                 .arg(created)
                                 .arg(a.left)
                                 .arg(b.left)
                                 .arg(a.setAside)
                                 .arg(b.setAside);
        QCOMPARE(posts.size(), 2);
        QVERIFY(posts[0].header(QStringLiteral("Idempotency-Key"))
                != posts[1].header(QStringLiteral("Idempotency-Key")));
        QCOMPARE(queueKeyOf(posts[0]), a.queued);
        QCOMPARE(queueKeyOf(posts[1]), a.queued);
        QCOMPARE(created, 2);
        QCOMPARE(a.left + b.left, 0);
        QCOMPARE(a.setAside + b.setAside, 0);
    }
};

QTEST_GUILESS_MAIN(TestTwoTills)
#include "tst_twotills.moc"

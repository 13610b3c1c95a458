// The connectivity probe: online when the probe host resolves, offline (and
// never an error) when the lookup fails.
#include "testenv.h"

#include "networking/installation.h"
#include "networking/networking.h"

#include <QTest>

// Checks the answer of the connectivity probe for hosts that resolve and hosts that do not, for
// the online switch of the test environment, and for two probes at once. The probe reads its host
// from the current Installation, which the first test replaces before it asks.
class TestNetworking : public QObject
{
    Q_OBJECT

private slots:
    void checkConnectivity_data()
    {
        QTest::addColumn<QString>("probeHost");
        QTest::addColumn<bool>("online");
        QTest::newRow("resolving host") << "localhost" << true;
        QTest::newRow("loopback address") << "127.0.0.1" << true;
        // The top-level domain "invalid" is reserved and never resolves.
        QTest::newRow("name that does not resolve") << "offline.invalid" << false;
        QTest::newRow("empty host") << "" << false;
    }
    void checkConnectivity()
    {
        QFETCH(QString, probeHost);
        QFETCH(bool, online);
        TestEnv env;
        // Changes a copy, so everything but the probe host stays as TestEnv set it.
        Installation installation = Installation::current();
        installation.probeHost = probeHost;
        Installation::setCurrent(installation);
        QCOMPARE(TestEnv::wait(Networking::checkConnectivity()), online);
    }

    void setOnlineSwitchesTheProbe()
    {
        TestEnv env;
        env.setOnline(false);
        QCOMPARE(TestEnv::wait(Networking::checkConnectivity()), false);
        env.setOnline(true);
        QCOMPARE(TestEnv::wait(Networking::checkConnectivity()), true);
    }

    // Probes started together all answer.
    void overlappingProbes()
    {
        TestEnv env;
        auto first = Networking::checkConnectivity();
        auto second = Networking::checkConnectivity();
        // Waited for in reverse order, so neither answer may depend on the other being collected
        // first.
        QCOMPARE(TestEnv::wait(std::move(second)), true);
        QCOMPARE(TestEnv::wait(std::move(first)), true);
    }
};

QTEST_GUILESS_MAIN(TestNetworking)
#include "tst_networking.moc"

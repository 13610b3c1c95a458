// Nothing half-written survives a crash: a program runs one of the client's
// refreshes against the fake backend (the catalogue, the completed orders, a
// login with its logout) and is killed (SIGKILL) at random points. After each
// kill the stored state is whole:
//  - catalogue: the products and the groups are together exactly the old
//    catalogue or exactly the new one;
//  - completed orders: the cache is exactly the old download or the new one;
//  - login: logged in with a verifier that unlocks, or not logged in.
// Then the client starts on the same data folder and must come to a usable
// screen: the login form, or the PIN lock, unlocked with the password, and
// the selling screen with the catalogue just downloaded.
#include "testenv.h"

#include "database/databasehelper.h"
#include "model/groupsmodel.h"
#include "model/ordermodel.h"
#include "model/passwordverifier.h"
#include "model/productsmodel.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <csignal>

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace {

const QString kGet = u"GET"_s;
const QString kPost = u"POST"_s;
const QString kProducts = u"/products/app/api/list/"_s;
const QString kGroups = u"/products/app/api/grouplist/"_s;
const QString kSettings = u"/outlet/app/api/settings/"_s;
const QString kCompleted = u"/orders/app/api/completed"_s;
const QString kOutletList = u"/outlet/app/api/list"_s;
const QString kToken = u"/auth/obtain-auth-token/"_s;
const QString kLogout = u"/auth/app/logout/"_s;
const QString kSession = u"/pos/app/api/getcurrent/"_s;
const QString kPassword = u"demo1234"_s;

int killsPerArea()
{
    const int asked = qEnvironmentVariableIntValue("TARVIK_REFRESH_FAULT_KILLS");
    return asked > 0 ? asked : 30;
}

// One version of what the backend lists: the body it sends and the ids a
// whole copy of it holds.
struct Version
{
    QString name;
    QByteArray body;
    QSet<qint64> ids;
    QByteArray secondBody; // groups of a catalogue
    QSet<qint64> secondIds;
};

Version catalogue(const QString &name, qint64 firstId, int products, qint64 firstGroup, int groups)
{
    Version v{name, {}, {}, {}, {}};
    Json list = Json::array();
    for (int i = 0; i < products; ++i) {
        const qint64 id = firstId + i;
        v.ids.insert(id);
        list.push_back({{"id", id},
                        {"item_code", "C" + std::to_string(id)},
                        {"name", name.toStdString() + " product " + std::to_string(id)},
                        {"sales_price", "12.50"},
                        {"image", nullptr},
                        {"vat_percentage", "5"},
                        {"category", {{"id", firstGroup + i % groups}}}});
    }
    v.body = QByteArray::fromStdString(list.dump());
    Json groupList = Json::array();
    for (int i = 0; i < groups; ++i) {
        v.secondIds.insert(firstGroup + i);
        groupList.push_back({{"id", firstGroup + i}, {"name", name.toStdString() + " group " + std::to_string(i)}});
    }
    v.secondBody = QByteArray::fromStdString(groupList.dump());
    return v;
}

Version completedOrders(const QString &name, qint64 firstId, int orders)
{
    Version v{name, {}, {}, {}, {}};
    Json list = Json::array();
    for (int i = 0; i < orders; ++i) {
        const qint64 id = firstId + i;
        v.ids.insert(id);
        const Json line = {{"id", id * 10}, {"product", {{"id", 5}, {"name", "Falafel Wrap"}}}, {"quantity", 2},
                           {"gross_total", "10.00"}, {"net_amount", "10.50"}, {"vat_amount", "0.50"}};
        const Json combo = {{"id", 3}, {"combo", "Lunch Combo"}, {"quantity", 1},
                            {"gross_total", "10.00"}, {"net_amount", "10.50"}, {"vat_amount", "0.50"}};
        list.push_back({{"id", id}, {"invoice_number", "INV-" + std::to_string(id)}, {"payment_status", "Paid"},
                        {"invoice_date", "2024-05-01"}, {"ticket_no", i + 1}, {"delivery_status", "Delivered"},
                        {"discount", "0.00"}, {"paytype", "Cash"}, {"gross_total", "20.00"},
                        {"net_total", "21.00"}, {"vat_amount", "1.00"}, {"invdetails", Json::array({line})},
                        {"combo_invdetails", Json::array({combo})}});
    }
    v.body = QByteArray::fromStdString(list.dump());
    return v;
}

QSet<qint64> idsOf(TestEnv &env, const QString &statement)
{
    QSet<qint64> ids;
    for (const QStringList &row : env.sql(statement))
        ids.insert(row.value(0).toLongLong());
    return ids;
}

// Which of the versions 'ids' is exactly; "" for none (a mix, or empty).
QString whichOf(const QSet<qint64> &ids, const Version &a, const Version &b, bool second = false)
{
    for (const Version *v : {&a, &b})
        if (ids == (second ? v->secondIds : v->ids))
            return v->name;
    return {};
}

// The programs, and the test's view of the credentials as they are stored.
class Harness
{
public:
    Harness(TestEnv &env, quint32 seed) : m_env(env), m_random(seed) {}

    // Runs the refresh once, to the end.
    void runOnce(const QString &mode)
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(REFRESHFAULT_PROGRAM), arguments(mode) << u"--once"_s);
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    struct Kill
    {
        int at = 0;     // ms after the start
        int rounds = 0; // rounds ended before the kill
        [[nodiscard]] QByteArray text() const
        {
            return QStringLiteral("at %1 ms, after %2 rounds").arg(at).arg(rounds).toUtf8();
        }
    };

    // Runs the refresh over and over and kills it after a random time.
    Kill killDuring(const QString &mode, int fromMs, int toMs)
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(REFRESHFAULT_PROGRAM), arguments(mode));
        if (!program.waitForStarted())
            qFatal("refreshfault did not start");
        const int after = int(m_random.bounded(fromMs, toMs));
        QTest::qWait(after);
        if (program.state() != QProcess::Running)
            qFatal("refreshfault ended before it was killed: %s", program.readAllStandardOutput().constData());
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished();
        Kill kill{after, 0};
        for (const QByteArray &line : program.readAllStandardOutput().split('\n'))
            kill.rounds += line.startsWith("round ") ? 1 : 0;
        return kill;
    }

    struct Start
    {
        int exitCode = -1;
        QStringList lines;
        qint64 ms = 0;
        [[nodiscard]] QString said() const { return lines.join(u" / "_s); }
    };

    // The client started on the data folder, to its first usable screen.
    Start start()
    {
        QElapsedTimer clock;
        clock.start();
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // In the sanitized build: Qt Quick's software scene graph keeps the
        // window's last texture alive at exit (as in the self-test); the
        // leak check is off for this program only.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (environment.contains(u"ASAN_OPTIONS"_s))
            environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(STARTCHECK_PROGRAM),
                      {m_env.dataDir(), m_env.backend().hostPort(), service(), kPassword});
        Start result;
        if (!program.waitForFinished(120000))
            return result;
        result.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        for (const QByteArray &line : program.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                result.lines << QString::fromUtf8(line);
        result.ms = clock.elapsed();
        return result;
    }

    // Stored credentials, read afresh from the credential store and the
    // preferences file.
    struct Login
    {
        QString token, verifier, username;
    };
    Login login()
    {
        OfflineData::resetForTesting();
        Login l{TestEnv::wait(OfflineData::getOfflineData(u"token"_s)),
                TestEnv::wait(OfflineData::getOfflineData(u"password"_s)),
                TestEnv::wait(OfflineData::getOfflineData(u"username"_s))};
        OfflineData::resetForTesting();
        return l;
    }

    // Stores the company, the outlet and, when asked, a complete login;
    // everything on disk before a program starts.
    void prepare(bool loggedIn)
    {
        m_env.storeCompany();
        if (loggedIn) {
            m_env.store(u"token"_s, u"tok-123"_s);
            m_env.store(u"password"_s, PasswordVerifier::createNow(kPassword));
            m_env.store(u"username"_s, u"cashier1"_s);
        }
        TestEnv::wait(OfflineData::flush());
        OfflineData::resetForTesting();
    }

    [[nodiscard]] bool preferencesSetAside() const
    {
        return QFile::exists(m_env.dataDir() + u"/preferences.ini.damaged"_s);
    }

private:
    static QString service() { return Installation::current().keychainService; }
    QStringList arguments(const QString &mode) const
    {
        return {m_env.dataDir(), m_env.backend().hostPort(), service(), mode};
    }

    TestEnv &m_env;
    QRandomGenerator m_random;
};

// Answers of the calls a start, a login and the selling screen make.
void scriptBackend(FakeBackend &backend)
{
    backend.onJson(kGet, kSettings, 200,
                   {{"outlet", {{"name", "Main Street"}, {"address", "1 Main Street"},
                                {"country", {{"currency_code", "AED"}}}}},
                    {"logo", "/media/logo.png"},
                    {"default_opening_time", "00:00:01"},
                    {"default_closing_time", "23:59:59"},
                    {"footer_for_invoice", "Thank you"}});
    backend.onJson(kGet, kOutletList, 200,
                   Json::array({{{"id", 1}, {"name", "Main Street"}, {"working_employees", {"cashier1"}}}}));
    backend.onJson(kPost, kToken, 200, {{"token", "tok-123"}});
    backend.onJson(kPost, kLogout, 200, {{"detail", "logged out"}});
    backend.onJson(kGet, kSession, 200, {{"id", 42}, {"is_closed", false}});
    backend.on(kGet, kCompleted, 200, "[]");
    // The tiles' picture (every product here has none).
    backend.on(kGet, u"/dummy.png"_s, FakeResponse::png(Qt::darkCyan, 32));
}

void serveCatalogue(FakeBackend &backend, const Version &v, int trickleMs)
{
    backend.on(kGet, kProducts, FakeResponse{.body = v.body, .trickleMs = trickleMs});
    backend.on(kGet, kGroups, FakeResponse{.body = v.secondBody, .trickleMs = trickleMs / 4});
}

} // namespace

class TestRefreshFaults : public QObject
{
    Q_OBJECT

private slots:
    void catalogueRefreshKilled()
    {
        TestEnv env;
        scriptBackend(env.backend());
        Harness harness(env, 20241215);
        harness.prepare(/*loggedIn=*/true);
        const Version versions[] = {catalogue(u"old"_s, 1, 3000, 1, 20), catalogue(u"new"_s, 100001, 3500, 101, 25)};
        serveCatalogue(env.backend(), versions[0], 0);
        harness.runOnce(u"catalogue"_s);

        QElapsedTimer clock;
        clock.start();
        const int kills = killsPerArea();
        for (int kill = 0; kill < kills; ++kill) {
            // Every round the backend lists the other catalogue; every other
            // round it sends it slowly, so that kills land in the download too.
            const Version &served = versions[(kill + 1) % 2];
            const bool slow = kill % 2 == 1;
            serveCatalogue(env.backend(), served, slow ? 15 : 0);
            const Harness::Kill at = harness.killDuring(u"catalogue"_s, 30, slow ? 1500 : 900);

            const QString products = whichOf(idsOf(env, u"SELECT product_id FROM tbl_product"_s), versions[0], versions[1]);
            const QString groups = whichOf(idsOf(env, u"SELECT group_groupid FROM tbl_group"_s), versions[0], versions[1], true);
            QVERIFY2(!products.isEmpty(), qPrintable(u"kill %1: the products are neither catalogue"_s.arg(kill)));
            QVERIFY2(!groups.isEmpty(), qPrintable(u"kill %1: the groups are neither catalogue"_s.arg(kill)));
            QVERIFY2(products == groups,
                     qPrintable(u"kill %1: %2 products with %3 groups"_s.arg(kill).arg(products, groups)));
            // And the client reads it back whole.
            const Version &stored = products == versions[0].name ? versions[0] : versions[1];
            QCOMPARE(TestEnv::wait(ProductsModel::getProducts()).size(), stored.ids.size());
            QCOMPARE(TestEnv::wait(GroupsModel::getGroups()).size(), stored.secondIds.size());
            DatabaseHelper::instance().closeForTesting();

            const Harness::Start start = harness.start();
            qInfo("catalogue kill %d %s%s: %s catalogue stored; start (%lld ms): %s", kill, at.text().constData(),
                  slow ? " (slow download)" : "", qPrintable(products), start.ms, qPrintable(start.said()));
            QCOMPARE(start.exitCode, 0);
            QCOMPARE(start.lines.value(0), u"screen PinLock"_s);
            QCOMPARE(start.lines.value(1), u"screen POSPage"_s);
            // The start refreshed the catalogue: the selling screen shows the one served now.
            QCOMPARE(start.lines.value(2), u"products %1 groups %2"_s.arg(served.ids.size()).arg(served.secondIds.size()));
        }
        qInfo("catalogue refresh: %d kill points in %.1f s", kills, double(clock.elapsed()) / 1000);
    }

    void completedOrdersRefreshKilled()
    {
        TestEnv env;
        scriptBackend(env.backend());
        serveCatalogue(env.backend(), catalogue(u"shop"_s, 1, 50, 1, 5), 0);
        Harness harness(env, 20241216);
        harness.prepare(/*loggedIn=*/true);
        const Version versions[] = {completedOrders(u"old"_s, 1, 2000), completedOrders(u"new"_s, 50001, 2500)};
        env.backend().on(kGet, kCompleted, FakeResponse{.body = versions[0].body});
        harness.runOnce(u"completed"_s);

        QElapsedTimer clock;
        clock.start();
        const int kills = killsPerArea();
        for (int kill = 0; kill < kills; ++kill) {
            const Version &served = versions[(kill + 1) % 2];
            const bool slow = kill % 2 == 1;
            env.backend().on(kGet, kCompleted, FakeResponse{.body = served.body, .trickleMs = slow ? 15 : 0});
            const Harness::Kill at = harness.killDuring(u"completed"_s, 30, slow ? 1500 : 900);

            const QSet<qint64> orders = idsOf(env, u"SELECT id FROM tbl_order"_s);
            const QString cached = whichOf(orders, versions[0], versions[1]);
            QVERIFY2(!cached.isEmpty(), qPrintable(u"kill %1: the cached orders are neither download (%2 orders)"_s
                                                        .arg(kill)
                                                        .arg(orders.size())));
            // Two lines per order, each joined to an order of the same download.
            const QList<QStringList> lines = env.sql(u"SELECT order_id FROM tbl_orderproduct"_s);
            QCOMPARE(lines.size(), 2 * orders.size());
            for (const QStringList &line : lines)
                QVERIFY2(orders.contains(line.value(0).toLongLong()), qPrintable(u"kill %1: a line of order %2"_s.arg(kill).arg(line.value(0))));
            // The orders list reads the cache back offline, each order with its lines.
            const QList<Order> read = TestEnv::wait(OrderModel::getOrder());
            DatabaseHelper::instance().closeForTesting();
            QCOMPARE(read.size(), orders.size());
            QVERIFY(std::all_of(read.begin(), read.end(), [](const Order &o) { return o.lines.size() == 2; }));

            const Harness::Start start = harness.start();
            qInfo("completed orders kill %d %s%s: %s download cached; start (%lld ms): %s", kill, at.text().constData(),
                  slow ? " (slow download)" : "", qPrintable(cached), start.ms, qPrintable(start.said()));
            QCOMPARE(start.exitCode, 0);
            QCOMPARE(start.lines.value(0), u"screen PinLock"_s);
            QCOMPARE(start.lines.value(1), u"screen POSPage"_s);
            QCOMPARE(start.lines.value(2), u"products 50 groups 5"_s);
        }
        qInfo("completed-orders refresh: %d kill points in %.1f s", kills, double(clock.elapsed()) / 1000);
    }

    void loginKilled()
    {
        TestEnv env;
        scriptBackend(env.backend());
        // Sent slowly, so that a good share of the kills finds the cashier
        // logged in (the outlet refresh runs with the token stored).
        serveCatalogue(env.backend(), catalogue(u"shop"_s, 1, 400, 1, 8), 8);
        Harness harness(env, 20241217);
        harness.prepare(/*loggedIn=*/false);

        QElapsedTimer clock;
        clock.start();
        const int kills = killsPerArea();
        int loggedIn = 0;
        for (int kill = 0; kill < kills; ++kill) {
            const Harness::Kill at = harness.killDuring(u"login"_s, 30, 2500);
            const Harness::Login login = harness.login();
            const bool setAside = harness.preferencesSetAside();
            if (!login.token.isEmpty()) {
                ++loggedIn;
                QVERIFY2(PasswordVerifier::verifyNow(login.verifier, kPassword),
                         qPrintable(u"kill %1: a token is stored without a verifier of the password"_s.arg(kill)));
                // The PIN lock greets by the stored name (gone only with the
                // whole preferences file).
                QVERIFY2(login.username == u"cashier1"_s || (setAside && login.username.isEmpty()),
                         qPrintable(u"kill %1: a token is stored beside the user name \"%2\""_s.arg(kill).arg(login.username)));
            }

            const Harness::Start start = harness.start();
            qInfo("login kill %d %s: %s%s; start (%lld ms): %s", kill, at.text().constData(),
                  login.token.isEmpty() ? "not logged in" : "logged in",
                  setAside ? ", preferences set aside" : "", start.ms, qPrintable(start.said()));
            QCOMPARE(start.exitCode, 0);
            if (setAside) {
                QCOMPARE(start.lines.value(0), u"screen ApiPage"_s);
                harness.prepare(/*loggedIn=*/false);
            } else if (login.token.isEmpty()) {
                QCOMPARE(start.lines.value(0), u"screen LoginPage"_s);
            } else {
                QCOMPARE(start.lines.value(0), u"screen PinLock"_s);
                QCOMPARE(start.lines.value(1), u"screen POSPage"_s);
                QCOMPARE(start.lines.value(2), u"products 400 groups 8"_s);
            }
        }
        qInfo("login: %d kill points (%d left a login) in %.1f s", kills, loggedIn, double(clock.elapsed()) / 1000);
    }
};

QTEST_GUILESS_MAIN(TestRefreshFaults)
#include "tst_refreshfaults.moc"

// What the fault tests of the refreshes share: the answers of the calls a
// start, a login and the selling screen make, two versions each of the
// catalogue and of the completed orders, and the programs (a refresh run
// until it is killed, the client started on the folder it left).
#pragma once
#include "testenv.h"

#include "model/access/passwordverifier.h"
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

namespace FaultHarness {

inline const QString kGet = u"GET"_s;
inline const QString kPost = u"POST"_s;
inline const QString kProducts = u"/products/app/api/list/"_s;
inline const QString kGroups = u"/products/app/api/grouplist/"_s;
inline const QString kSettings = u"/outlet/app/api/settings/"_s;
inline const QString kCompleted = u"/orders/app/api/completed"_s;
inline const QString kOutletList = u"/outlet/app/api/list"_s;
inline const QString kToken = u"/auth/obtain-auth-token/"_s;
inline const QString kLogout = u"/auth/app/logout/"_s;
inline const QString kSession = u"/pos/app/api/getcurrent/"_s;
inline const QString kPassword = u"demo1234"_s;

inline int killsPerArea()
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

inline Version catalogue(const QString &name, qint64 firstId, int products, qint64 firstGroup, int groups)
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

inline Version completedOrders(const QString &name, qint64 firstId, int orders)
{
    Version v{name, {}, {}, {}, {}};
    Json list = Json::array();
    for (int i = 0; i < orders; ++i) {
        const qint64 id = firstId + i;
        v.ids.insert(id);
        const Json line = {{"id", id * 10},         {"product", {{"id", 5}, {"name", "Falafel Wrap"}}},
                           {"quantity", 2},         {"gross_total", "10.00"},
                           {"net_amount", "10.50"}, {"vat_amount", "0.50"}};
        const Json combo = {{"id", 3},
                            {"combo", "Lunch Combo"},
                            {"quantity", 1},
                            {"gross_total", "10.00"},
                            {"net_amount", "10.50"},
                            {"vat_amount", "0.50"}};
        list.push_back({{"id", id},
                        {"invoice_number", "INV-" + std::to_string(id)},
                        {"payment_status", "Paid"},
                        {"invoice_date", "2024-05-01"},
                        {"ticket_no", i + 1},
                        {"delivery_status", "Delivered"},
                        {"discount", "0.00"},
                        {"paytype", "Cash"},
                        {"gross_total", "20.00"},
                        {"net_total", "21.00"},
                        {"vat_amount", "1.00"},
                        {"invdetails", Json::array({line})},
                        {"combo_invdetails", Json::array({combo})}});
    }
    v.body = QByteArray::fromStdString(list.dump());
    return v;
}

inline QSet<qint64> idsOf(TestEnv &env, const QString &statement)
{
    QSet<qint64> ids;
    for (const QStringList &row : env.sql(statement))
        ids.insert(row.value(0).toLongLong());
    return ids;
}

// Which of the versions 'ids' is exactly; "" for none (a mix, or empty).
inline QString whichOf(const QSet<qint64> &ids, const Version &a, const Version &b, bool second = false)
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
    Harness(TestEnv &env, quint32 seed)
        : m_env(env)
        , m_random(seed)
    {
    }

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
        if (const qint64 pid = program.processId(); pid > 0) // never 0: that would be our own process group
            ::kill(pid_t(pid), SIGKILL);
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

    // The client started on the data folder, to its first usable screen;
    // 'extra' arguments go after the password.
    Start start(const QStringList &extra = {})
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
                      QStringList{m_env.dataDir(), m_env.backend().hostPort(), service(), kPassword} + extra);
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

    static QString service() { return Installation::current().keychainService; }
    // The arguments of refreshfault for a refresh.
    [[nodiscard]] QStringList arguments(const QString &mode) const
    {
        return {m_env.dataDir(), m_env.backend().hostPort(), service(), mode};
    }

private:
    TestEnv &m_env;
    QRandomGenerator m_random;
};

// Answers of the calls a start, a login and the selling screen make.
inline void scriptBackend(FakeBackend &backend)
{
    backend.onJson(
        kGet, kSettings, 200,
        {{"outlet", {{"name", "Main Street"}, {"address", "1 Main Street"}, {"country", {{"currency_code", "AED"}}}}},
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

inline void serveCatalogue(FakeBackend &backend, const Version &v, int trickleMs)
{
    backend.on(kGet, kProducts, FakeResponse{.body = v.body, .trickleMs = trickleMs});
    backend.on(kGet, kGroups, FakeResponse{.body = v.secondBody, .trickleMs = trickleMs / 4});
}

} // namespace FaultHarness

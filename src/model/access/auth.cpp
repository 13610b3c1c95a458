#include "auth.h"
#include "pinattempts.h"
#include "networking/credentialstore.h"
#include "model/outlet/offlinemodel.h"
#include "passwordverifier.h"
#include "utils/notices.h"
#include "database/databasehelper.h"
#include "networking/httpclient.h"
#include "networking/networking.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/log.h"
#include "utils/tasks.h"
#include <QCoreApplication>

namespace {

const char *const kNoConnection = QT_TRANSLATE_NOOP("Auth", "Please Check Internet Connection");
const char *const kInvalidCredentials = QT_TRANSLATE_NOOP("Auth", "Invalid credentials");

// Whether 'username' is among the working employees of 'outlet' in the
// company's outlet list (ids compared in their text form; names exactly).
bool worksAt(const Json &outlets, const QString &outlet, const QString &username)
{
    JsonUtil::requireArray(outlets, "outlet list");
    const std::string wanted = username.toStdString();
    for (const Json &entry : outlets) {
        JsonUtil::requireObject(entry, "outlet list entry");
        if (JsonUtil::textForm(JsonUtil::member(entry, "id")) != outlet)
            continue;
        const Json &employees = JsonUtil::member(entry, "working_employees");
        if (employees.is_null())
            continue;
        JsonUtil::requireArray(employees, "working_employees");
        for (const Json &employee : employees)
            if (employee.is_string() && employee.get_ref<const std::string &>() == wanted)
                return true;
    }
    return false;
}

// The token of a token answer. The answer itself never reaches the log.
QString tokenFrom(const QByteArray &body)
{
    const Json answer = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string()
        || answer["token"].get_ref<const std::string &>().empty())
        throw JsonError(QStringLiteral("the token answer holds no text \"token\""));
    return QString::fromStdString(answer["token"].get<std::string>());
}

// Text of a failure for the log, with the token blanked out should the
// answer repeat it.
QString redacted(const QString &text, const QString &token)
{
    QString result = text;
    if (!token.isEmpty())
        result.replace(token, QStringLiteral("<token>"));
    return result;
}

} // namespace

QCoro::Task<bool> Auth::checkAuth(QString username, QString password)
{
    const bool connected = co_await Networking::checkConnectivity();
    if (!connected) {
        Notices::post(QCoreApplication::translate("Auth", kNoConnection));
        co_return false;
    }
    if (username.isEmpty()) {
        Notices::post(QCoreApplication::translate("Auth", "Enter valid username"));
        co_return false;
    }
    if (password.isEmpty()) {
        Notices::post(QCoreApplication::translate("Auth", "Enter valid password"));
        co_return false;
    }

    bool answer = false;
    try {
        const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
        const QString key = co_await OfflineData::getOfflineData(PrefKey::key);
        HttpClient client;
        const HttpResponse outlets = co_await client.get(Url::route(url, QStringLiteral("outlets"), key));
        const QString outlet = co_await OfflineData::getOfflineData(PrefKey::outlet);
        if (outlets.status == 200 && !worksAt(JsonUtil::parse(outlets.body), outlet, username)) {
            Notices::post(QCoreApplication::translate("Auth", kInvalidCredentials));
            co_return false;
        }

        FormFields credentials;
        credentials.append({QStringLiteral("username"), username});
        credentials.append({QStringLiteral("password"), password});
        const HttpResponse granted =
            co_await client.postForm(Url::address(url, Url::routes(QStringLiteral("auth"))), credentials);
        if (granted.status != 200)
            co_return false;
        // The token goes last: a stored token sends the next start to the PIN
        // lock, so it must never be stored without the verifier that unlocks
        // it, nor without the name the lock greets. The credential store
        // writes in call order; the name is a preference, written by another
        // thread, so it is flushed first. A crash at any point leaves no
        // token, or a token with its verifier and name.
        const QString token = tokenFrom(granted.body);
        const QString verifier = co_await PasswordVerifier::create(password);
        co_await OfflineData::addOfflineData(PrefKey::username, username);
        co_await OfflineData::flush();
        co_await OfflineData::addOfflineData(PrefKey::password, verifier);
        co_await OfflineData::addOfflineData(PrefKey::token, token);
        co_await PinAttempts::reset(); // a new password, a new count
        answer = true;

        std::exception_ptr refreshFailed;
        try {
            co_await OfflineModel::appOffline(outlet);
        } catch (...) {
            refreshFailed = std::current_exception();
        }
        if (refreshFailed) {
            // A login whose outlet refresh failed keeps its token but no user
            // and no verifier: the PIN lock then offers only "Logout".
            co_await OfflineData::deleteOfflineData(PrefKey::username);
            co_await OfflineData::deleteOfflineData(PrefKey::password);
            std::rethrow_exception(refreshFailed);
        }
        co_return true;
    } catch (const HttpError &e) {
        qCWarning(lcTarvik).noquote() << "login failed:" << e.message();
        if (e.status() == 403)
            Notices::post(QCoreApplication::translate("Auth", "User is logged in from another device"));
        else if (e.status() == 400)
            Notices::post(QCoreApplication::translate("Auth", kInvalidCredentials));
        else
            Notices::post(QCoreApplication::translate("Auth", "Something went wrong"));
    } catch (const CredentialStoreSilent &e) {
        qCWarning(lcTarvik).noquote() << "login failed:" << e.message(); // the store has told the cashier
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "login failed:" << describeError(std::current_exception());
        Notices::post(QCoreApplication::translate("Auth", "Something went wrong"));
    }
    co_return answer;
}

QCoro::Task<> Auth::logout()
{
    const bool connected = co_await Networking::checkConnectivity();
    if (!connected) {
        Notices::post(QCoreApplication::translate("Auth", kNoConnection));
        co_return;
    }
    QString token;
    try {
        token = co_await OfflineData::getOfflineData(PrefKey::token);
        const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
        HttpClient client;
        FormFields form;
        form.append({PrefKey::token, token});
        const HttpResponse response =
            co_await client.postForm(Url::address(url, Url::routes(QStringLiteral("logout"))), form);
        if (response.status != 200) {
            qCInfo(lcTarvik) << "logout answered" << response.status << "- the credentials stay stored";
            co_return;
        }
        co_await OfflineData::deleteOfflineData(PrefKey::token);
        // The keyring removes the token in a job of its own, while the name
        // is a preference on another thread: the name goes only once the
        // token has, so that a crash never leaves a PIN lock greeting no one.
        co_await OfflineData::flush();
        co_await OfflineData::deleteOfflineData(PrefKey::username);
        co_await OfflineData::deleteOfflineData(PrefKey::password);
        Tasks::detach(DatabaseHelper::instance().truncateCart(), QStringLiteral("emptying the cart at logout"));
    } catch (const HttpError &e) {
        qCWarning(lcTarvik).noquote() << "logout failed:" << e.message()
                                      << redacted(QString::fromUtf8(e.body().left(300)), token);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "logout failed:" << redacted(describeError(std::current_exception()), token);
    }
}

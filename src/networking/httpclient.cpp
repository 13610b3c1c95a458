#include "httpclient.h"
#include "connectionstate.h"
#include "curlmulti.h"
#include "curltransfer.h"
#include "installation.h"

#include <algorithm>

namespace {

// Address without its query, for messages.
QString where(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}

// A large download (the catalogue, the completed orders) gets one more
// second of deadline for every MiB that has arrived: 256 MiB at 1 MiB/s.
constexpr int kLargeMsPerMiB = 1000;

// The installation's bounds, or tighter connect and idle bounds a caller
// asked for.
CurlTimeouts timeoutsWithin(int connectMs, int idleMs, bool large = false)
{
    const Installation &installation = Installation::current();
    CurlTimeouts timeouts{.connectMs = installation.connectTimeoutMs,
                          .idleMs = installation.idleTimeoutMs,
                          .totalMs = installation.callTimeoutMs,
                          .msPerMiB = large ? kLargeMsPerMiB : 0,
                          .maxBodyBytes = installation.maxAnswerBytes};
    if (connectMs > 0)
        timeouts.connectMs = std::min(timeouts.connectMs, connectMs);
    if (idleMs > 0)
        timeouts.idleMs = std::min(timeouts.idleMs, idleMs);
    return timeouts;
}

// A header value that could end its line would let a stored text (a key
// read from the database, a token from an answer) add headers or start
// another request; such a call is refused before anything is sent. The
// value itself is never named: it may be the token.
void requireValid(const QUrl &url, const HttpHeaders &headers)
{
    if (!url.isValid() || url.host().isEmpty())
        throw HttpError(0, {}, QStringLiteral("the backend address is not valid"));
    for (const auto &[name, value] : headers)
        if (!HttpClient::isHeaderValue(value))
            throw HttpError(
                0, {},
                QStringLiteral("the header %1 holds a line break; nothing was sent").arg(QString::fromLatin1(name)));
}

// The answer of a transfer that ended. 'statusIsEnough': the caller reads
// only the status, so an answer whose status arrived counts even if its body
// broke off afterwards (the backend has acted on the request; failing here
// would invite sending it again).
// Every outcome tells the connection state whether the backend answered.
HttpResponse outcome(CurlTransfer &transfer, const QUrl &url, bool statusIsEnough)
{
    HttpResponse response;
    response.status = transfer.status();
    if (transfer.tooLarge() && !statusIsEnough)
        throw HttpError(0, {}, QStringLiteral("refused the answer from %1: %2").arg(where(url), transfer.failure()));
    if (transfer.code() == CURLE_OK) {
        ConnectionState::instance().observe(url, response.status);
        response.body = transfer.takeBody();
        return response;
    }
    const bool finalStatus = response.status >= 100 && !(response.status >= 300 && response.status <= 399);
    ConnectionState::instance().observe(url, response.status >= 100 ? response.status : 0);
    if (statusIsEnough && finalStatus) {
        response.body = transfer.takeBody();
        return response;
    }
    if (response.status == 0 || !finalStatus)
        throw HttpError(0, {}, QStringLiteral("no answer from %1: %2").arg(where(url), transfer.failure()));
    throw HttpError(0, {}, QStringLiteral("the answer from %1 broke off: %2").arg(where(url), transfer.failure()));
}

} // namespace

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, HttpHeaders headers)
{
    return fetch(std::move(url), std::move(headers), false);
}

QCoro::Task<HttpResponse> HttpClient::getLarge(QUrl url, HttpHeaders headers)
{
    return fetch(std::move(url), std::move(headers), true);
}

QCoro::Task<HttpResponse> HttpClient::fetch(QUrl url, HttpHeaders headers, bool large)
{
    requireValid(url, headers);
    const CurlTimeouts timeouts = timeoutsWithin(m_connectMs, m_idleMs, large);
    CurlTransfer transfer(url, headers, timeouts);
    co_await transfer.run();
    HttpResponse response = outcome(transfer, url, false);
    requireSuccess(response, url);
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::postForm(QUrl url, FormFields fields, HttpHeaders headers)
{
    requireValid(url, headers);
    const CurlTimeouts timeouts = timeoutsWithin(m_connectMs, m_idleMs);
    CurlTransfer transfer(url, headers, timeouts);
    transfer.setForm(fields);
    co_await transfer.run();
    HttpResponse response = outcome(transfer, url, false);
    requireSuccess(response, url);
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::postJson(QUrl url, QByteArray body, HttpHeaders headers)
{
    requireValid(url, headers);
    const CurlTimeouts timeouts = timeoutsWithin(m_connectMs, m_idleMs);
    CurlTransfer transfer(url, headers, timeouts);
    // An order goes to the address it was meant for or not at all: curl
    // would turn the POST into a GET on 301, 302 and 303 (whose 200 would
    // read as accepted) and repeat it elsewhere on 307 and 308. The 3xx
    // status is the answer, which the order's callers count as a refusal.
    transfer.setFollowRedirects(false);
    transfer.setBody(std::move(body));
    co_await transfer.run();
    co_return outcome(transfer, url, true);
}

void HttpClient::setTimeouts(int connectMs, int idleMs)
{
    m_connectMs = connectMs;
    m_idleMs = idleMs;
}

void HttpClient::closeIdleConnections()
{
    CurlMulti::instance().closeIdleConnections();
}

bool HttpClient::isHeaderValue(const QByteArray &value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

HttpHeaders HttpClient::authorization(const QString &token)
{
    return {{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Token ") + token.toUtf8()}};
}

HttpHeaders HttpClient::authorizationJson(const QString &token)
{
    auto headers = authorization(token);
    headers.append({QByteArrayLiteral("content-type"), QByteArrayLiteral("application/json")});
    headers.append({QByteArrayLiteral("accept"), QByteArrayLiteral("application/json")});
    return headers;
}

void requireSuccess(const HttpResponse &response, const QUrl &url)
{
    if (response.status >= 200 && response.status <= 299)
        return;
    throw HttpError(response.status, response.body,
                    QStringLiteral("HTTP %1 from %2").arg(response.status).arg(where(url)));
}

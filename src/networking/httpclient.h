// The backend calls: GET, multipart form POST and JSON POST, no cookies.
// GET and form POST follow redirects (at most five in a row); the JSON POST
// (orders) follows none and answers the 3xx status itself. Every client runs its calls on
// the application's one connection pool (CurlMulti), so an operation reuses
// the connection the previous one left open. Each call is bounded by the
// installation's connect and idle timeouts; one that runs out is a
// transport failure.
//
// Every call is bounded: the connect and idle timeouts, a deadline for the
// whole call ("callTimeout") and the largest answer ("maxAnswerBytes"); a
// call beyond one is a transport failure and keeps nothing of its answer.
//
// Answer treatment: get() and postForm() complete for whole 2xx answers and
// throw HttpError for any other status (carrying status and body) and for
// transport failures (status 0: no connection, refused, reset, an answer cut
// off, too many redirects, a timeout). postJson() answers every status that arrived,
// even when the body broke off after it, and throws only when none arrived.
// Every call that went out tells ConnectionState whether the backend answered.
#pragma once
#include "utils/errors.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct HttpResponse
{
    int status = 0;
    QByteArray body;
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;
using FormFields = QList<QPair<QString, QString>>;

class HttpClient
{
public:
    HttpClient() = default;
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers = {});
    // A GET whose answer may be large (the catalogue, the completed orders):
    // its deadline grows by a second for every MiB that has arrived.
    QCoro::Task<HttpResponse> getLarge(QUrl url, HttpHeaders headers = {});
    QCoro::Task<HttpResponse> postForm(QUrl url, FormFields fields, HttpHeaders headers = {});
    QCoro::Task<HttpResponse> postJson(QUrl url, QByteArray body, HttpHeaders headers);

    // Tighter connect and idle bounds (ms) for this client's calls than the
    // installation's; 0 keeps the installation's.
    void setTimeouts(int connectMs, int idleMs);

    // Closes the connections kept open for reuse, unless a call is running.
    static void closeIdleConnections();

    // A value that can stand in a header: no line break, no NUL. Calls with
    // any other value are refused before anything is sent.
    [[nodiscard]] static bool isHeaderValue(const QByteArray &value);

    // "Authorization: Token <token>".
    [[nodiscard]] static HttpHeaders authorization(const QString &token);
    // The authorisation header plus "content-type" and "accept" set to JSON.
    [[nodiscard]] static HttpHeaders authorizationJson(const QString &token);

private:
    int m_connectMs = 0;
    int m_idleMs = 0;
    QCoro::Task<HttpResponse> fetch(QUrl url, HttpHeaders headers, bool large);
};

// Throws HttpError unless the status is 2xx.
void requireSuccess(const HttpResponse &response, const QUrl &url);

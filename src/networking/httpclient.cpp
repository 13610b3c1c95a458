#include "httpclient.h"
#include "utils/log.h"

#include <QCoro/QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int kMaxRedirects = 5;

QNetworkRequest makeRequest(const QUrl &url, const HttpHeaders &headers)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

// Address without its query, for messages.
QString where(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}

// Qt reports an answer's 4xx and 5xx statuses as errors too; those are
// answers. Every other error (refused, reset, cut off, too many redirects)
// means the answer did not arrive whole.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError)
        return false;
    const int code = int(error);
    const bool statusOfAnswer = (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
                                || error == QNetworkReply::ProtocolInvalidOperationError // 400
                                || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
    return !statusOfAnswer;
}

// 'statusIsEnough': the caller reads only the status, so an answer whose
// status arrived counts even if its body broke off afterwards (the backend
// has acted on the request; failing here would invite sending it again).
QCoro::Task<HttpResponse> finish(QNetworkReply *rawReply, QUrl url, bool statusIsEnough)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(rawReply, [](QNetworkReply *r) { r->deleteLater(); });
    if (!reply->isFinished())
        co_await reply.get();
    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    if (response.status == 0)
        throw HttpError(0, {}, QStringLiteral("no answer from %1: %2").arg(where(url), reply->errorString()));
    // Qt at times reports an answer cut off by a closed connection as
    // complete; a body shorter than its announced length did not arrive whole.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool shortBody = announced.isValid() && response.body.size() < announced.toLongLong()
                           && reply->rawHeader("Content-Encoding").isEmpty();
    if (!statusIsEnough && (shortBody || isTransportFailure(reply->error())))
        throw HttpError(0, {}, QStringLiteral("the answer from %1 broke off: %2").arg(where(url), reply->errorString()));
    co_return response;
}

} // namespace

HttpClient::HttpClient()
    : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setCookieJar(nullptr);
}

HttpClient::~HttpClient() = default;

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, HttpHeaders headers)
{
    if (!url.isValid())
        throw HttpError(0, {}, QStringLiteral("the backend address is not valid"));
    auto response = co_await finish(m_manager->get(makeRequest(url, headers)), url, false);
    requireSuccess(response, url);
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::postForm(QUrl url, FormFields fields, HttpHeaders headers)
{
    if (!url.isValid())
        throw HttpError(0, {}, QStringLiteral("the backend address is not valid"));
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    QNetworkReply *reply = m_manager->post(makeRequest(url, headers), multipart);
    multipart->setParent(reply);
    auto response = co_await finish(reply, url, false);
    requireSuccess(response, url);
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::postJson(QUrl url, QByteArray body, HttpHeaders headers)
{
    if (!url.isValid())
        throw HttpError(0, {}, QStringLiteral("the backend address is not valid"));
    co_return co_await finish(m_manager->post(makeRequest(url, headers), body), url, true);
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

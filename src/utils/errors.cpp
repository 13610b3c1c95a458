/*
 * Builds HTTP errors that keep their answer's body and turns caught exceptions into diagnostic
 * text. Decoding the body is tried anew at each call.
 */
#include "errors.h"
#include "json.h"

HttpError::HttpError(int status, QByteArray body, const QString &message)
    : TarvikError(message)
    , m_status(status)
    , m_body(std::move(body))
{
}

std::optional<nlohmann::ordered_json> HttpError::decodedBody() const
{
    try {
        return JsonUtil::parse(m_body);
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

QString describeError(const std::exception_ptr &error)
{
    // The pointer must hold an exception; TarvikError is caught before its base class
    // std::exception to keep its QString message.
    try {
        std::rethrow_exception(error);
    } catch (const TarvikError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

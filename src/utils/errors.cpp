#include "errors.h"

HttpError::HttpError(int status, QByteArray body, const QString &message)
    : TarvikError(message), m_status(status), m_body(std::move(body))
{
}

std::optional<nlohmann::ordered_json> HttpError::decodedBody() const
{
    auto decoded = nlohmann::ordered_json::parse(m_body.constBegin(), m_body.constEnd(), nullptr, false);
    if (decoded.is_discarded())
        return std::nullopt;
    return decoded;
}

QString describeError(const std::exception_ptr &error)
{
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

// Error values thrown through the coroutines. Each carries a message fit for
// diagnostics; none of them ever holds the token or the password.
#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

class TarvikError : public std::runtime_error
{
public:
    explicit TarvikError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

// Text that had to be a number and is not: message "Invalid double".
class FormatError : public TarvikError
{
public:
    explicit FormatError(const QString &source, const QString &message = QStringLiteral("Invalid double"))
        : TarvikError(message)
        , m_source(source)
    {
    }
    [[nodiscard]] QString source() const { return m_source; }

private:
    QString m_source;
};

// JSON that is not JSON, or a value of the wrong kind or shape.
class JsonError : public TarvikError
{
public:
    using TarvikError::TarvikError;
};

// A failed HTTP call: a status outside 2xx (with the answer's body), or a
// transport failure (status 0, no body).
class HttpError : public TarvikError
{
public:
    HttpError(int status, QByteArray body, const QString &message);
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QByteArray &body() const { return m_body; }
    // The decoded body when it is JSON, otherwise nothing.
    [[nodiscard]] std::optional<nlohmann::ordered_json> decodedBody() const;

private:
    int m_status;
    QByteArray m_body;
};

// Local data that could not be read or saved (the database, the order
// document store), with what is known of the cause.
class StorageError : public TarvikError
{
public:
    enum class Cause { Other, DiskFull, Damaged };
    explicit StorageError(const QString &message, Cause cause = Cause::Other)
        : TarvikError(message)
        , m_cause(cause)
    {
    }
    [[nodiscard]] Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

class DatabaseError : public StorageError
{
public:
    using StorageError::StorageError;
};

// Text for diagnostics from any caught exception.
QString describeError(const std::exception_ptr &error);

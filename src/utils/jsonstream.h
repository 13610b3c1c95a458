// Reading a big answer as a stream with simdjson's on-demand parser: values
// are parsed as the decoder reaches them, and nothing of the document is
// built in memory. What the decoders do not read is checked all the same
// (check()): every container is walked and every scalar parsed, so a body
// that is not well-formed JSON anywhere is refused, as a parser that builds
// the whole document refuses it. Any such fault throws JsonStream::Malformed.
#pragma once
#include <QByteArray>
#include <memory>
#include <simdjson.h>
#include <string_view>

namespace JsonStream {

// The body is not well-formed JSON.
struct Malformed
{};

// The value of a simdjson result; Malformed when it holds an error.
template<typename T>
T ok(simdjson::simdjson_result<T> &&result)
{
    T value;
    if (std::move(result).get(value) != simdjson::SUCCESS)
        throw Malformed{};
    return value;
}
void ok(simdjson::error_code error);

// A body to be read: in place when its buffer has the parser's padding to
// spare after the end (an answer as the HTTP client keeps it), otherwise a
// padded copy.
class Document
{
public:
    explicit Document(const QByteArray &body);
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    [[nodiscard]] simdjson::ondemand::document &root() { return m_document; }
    // Nothing follows the root value but white space.
    [[nodiscard]] bool atEnd();
    // The root value (any kind) is checked to its end, then the end.
    void checkRoot();

private:
    QByteArray m_body;
    std::unique_ptr<simdjson::padded_string> m_copy;
    simdjson::ondemand::parser m_parser;
    simdjson::ondemand::document m_document;
};

// Walks the value to its end: containers element by element, scalars parsed.
void check(simdjson::ondemand::value value);

// The JSON names of the kinds: "array", "object", "number", "string",
// "boolean", "null".
const char *typeName(simdjson::ondemand::json_type type);

} // namespace JsonStream

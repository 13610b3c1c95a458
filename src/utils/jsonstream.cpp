#include "jsonstream.h"

#include <optional>
#include <vector>

namespace JsonStream {

void ok(simdjson::error_code error)
{
    if (error != simdjson::SUCCESS)
        throw Malformed{};
}

Document::Document(const QByteArray &body)
    : m_body(body)
{
    // The walk of check() stops at the depth the parser that builds
    // documents takes; the on-demand parser keeps its own account of
    // positions deeper than that, so that it never meets its bound first.
    ok(m_parser.allocate(size_t(m_body.size()), 2 * simdjson::DEFAULT_MAX_DEPTH));
    // The free space after the end is the buffer's own: reading it reads
    // nothing of another object.
    if (m_body.data_ptr().freeSpaceAtEnd() >= qsizetype(simdjson::SIMDJSON_PADDING)) {
        ok(m_parser
               .iterate(m_body.constData(), size_t(m_body.size()), size_t(m_body.size() + simdjson::SIMDJSON_PADDING))
               .get(m_document));
        return;
    }
    m_copy = std::make_unique<simdjson::padded_string>(m_body.constData(), size_t(m_body.size()));
    m_body.clear();
    ok(m_parser.iterate(*m_copy).get(m_document));
}

bool Document::atEnd()
{
    // Past the root value the iterator is out of tokens; a token left is
    // content after the document.
    const char *next = nullptr;
    return m_document.current_location().get(next) == simdjson::OUT_OF_BOUNDS;
}

void Document::checkRoot()
{
    if (ok(m_document.is_scalar())) {
        // The on-demand parser reads a lone scalar leniently ("false?" as
        // false): such a body is asked of the parser that builds documents.
        simdjson::dom::parser parser;
        const char *bytes = m_copy ? m_copy->data() : m_body.constData();
        const size_t size = m_copy ? m_copy->size() : size_t(m_body.size());
        ok(parser.parse(bytes, size).error());
        return;
    }
    check(ok(m_document.get_value()));
    if (!atEnd())
        throw Malformed{};
}

namespace {

// A container being walked: where its walk stands.
struct Open
{
    bool object = false;
    bool started = false; // a child was taken, to be stepped past
    simdjson::ondemand::array_iterator element, elementsEnd;
    simdjson::ondemand::object_iterator field, fieldsEnd;
};

// Containers nest as deep as the parser that builds documents takes them,
// no deeper (the on-demand parser does not count): one that holds anything
// may lie no deeper than its limit (the root at depth 1).
void requireDepth(int32_t depth, bool empty)
{
    if (!empty && depth >= int32_t(simdjson::DEFAULT_MAX_DEPTH))
        throw Malformed{};
}

// Checks a scalar at once; opens a container for the walk.
void take(simdjson::ondemand::value value, std::vector<Open> &open)
{
    const int32_t depth = value.current_depth(); // before the value is entered
    switch (ok(value.type())) {
    case simdjson::ondemand::json_type::array: {
        simdjson::ondemand::array array = ok(value.get_array());
        Open walk;
        walk.element = ok(array.begin());
        walk.elementsEnd = ok(array.end());
        requireDepth(depth, walk.element == walk.elementsEnd);
        open.push_back(walk);
        break;
    }
    case simdjson::ondemand::json_type::object: {
        simdjson::ondemand::object object = ok(value.get_object());
        Open walk;
        walk.object = true;
        walk.field = ok(object.begin());
        walk.fieldsEnd = ok(object.end());
        requireDepth(depth, walk.field == walk.fieldsEnd);
        open.push_back(walk);
        break;
    }
    case simdjson::ondemand::json_type::number:
        ok(value.get_number());
        break;
    case simdjson::ondemand::json_type::string:
        ok(value.get_string());
        break;
    case simdjson::ondemand::json_type::boolean:
        ok(value.get_bool());
        break;
    case simdjson::ondemand::json_type::null:
        if (!ok(value.is_null()))
            throw Malformed{};
        break;
    }
}

} // namespace

// Without recursion: a body nested a thousand deep (which the parser takes)
// needs no deeper stack than a flat one.
void check(simdjson::ondemand::value value)
{
    std::vector<Open> open;
    take(value, open);
    while (!open.empty()) {
        Open &walk = open.back();
        std::optional<simdjson::ondemand::value> child;
        if (walk.object) {
            if (std::exchange(walk.started, true))
                ++walk.field;
            if (walk.field != walk.fieldsEnd) {
                simdjson::ondemand::field entry = ok(*walk.field);
                ok(entry.unescaped_key());
                child = entry.value();
            }
        } else {
            if (std::exchange(walk.started, true))
                ++walk.element;
            if (walk.element != walk.elementsEnd)
                child = ok(*walk.element);
        }
        if (child)
            take(*child, open); // may move 'walk'
        else
            open.pop_back();
    }
}

const char *typeName(simdjson::ondemand::json_type type)
{
    switch (type) {
    case simdjson::ondemand::json_type::array:
        return "array";
    case simdjson::ondemand::json_type::object:
        return "object";
    case simdjson::ondemand::json_type::number:
        return "number";
    case simdjson::ondemand::json_type::string:
        return "string";
    case simdjson::ondemand::json_type::boolean:
        return "boolean";
    case simdjson::ondemand::json_type::null:
        return "null";
    }
    return "";
}

} // namespace JsonStream

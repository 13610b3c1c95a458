// Decoding of a list answer (a JSON array of objects) into records, each
// checked by T::fromJson: pure, without I/O. Used for the customers, drivers
// and delivery companies of an outlet.
#pragma once
#include "utils/json.h"

#include <QByteArray>
#include <QList>

namespace RecordList {

// Throws JsonError when the body is not JSON, not an array, or an element
// does not make a record.
template<typename T>
[[nodiscard]] QList<T> decode(const QByteArray &body)
{
    const Json answer = JsonUtil::parse(body);
    QList<T> records;
    for (const Json &object : JsonUtil::requireArray(answer, "answer"))
        records.append(T::fromJson(object));
    return records;
}

} // namespace RecordList

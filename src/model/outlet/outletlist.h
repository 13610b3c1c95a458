// Decoding of the backend's outlet list (a JSON array of outlet objects) into
// records and rows of tbl_outlet: pure functions of the body, without I/O.
#pragma once
#include "outlets.h"
#include "database/row.h"

#include <QByteArray>
#include <QList>
#include <exception>

namespace OutletList {

struct Decoded
{
    QList<Outlets> outlets;     // the entries up to the first one of the wrong shape
    std::exception_ptr failure; // why reading stopped there (a JsonError), or null
};

// Throws JsonError when the body is not JSON or not an array; an entry of
// the wrong shape ends the list and is reported in 'failure'.
[[nodiscard]] Decoded decode(const QByteArray &body);

// The row of tbl_outlet for an outlet; a missing name or address is NULL.
[[nodiscard]] Row row(const Outlets &outlet);

} // namespace OutletList

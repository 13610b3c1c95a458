// Reads of the stored catalogue for the product grid: how many products a
// filter keeps and a window of them (rows in key order, that is, in the
// order they were stored), and the product of an item code. Only the rows
// asked for are read, so a catalogue of any size costs the grid the same.
#pragma once
#include "products.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class SqlConnection;

// Which products the grid shows: those of one category text (none: every
// product) whose folded name or item code holds 'search' (empty: no search;
// folded with SearchText::fold).
struct ProductFilter
{
    std::optional<QString> category;
    QString search;

    bool operator==(const ProductFilter &) const = default;
};

struct ProductWindow
{
    int count = 0;         // products the filter keeps
    int catalogueSize = 0; // products stored (when asked for)
    QList<Products> rows;  // those asked for, from the window's first row on
    bool skipped = false;  // no longer wanted when its turn came: nothing read
};

namespace ProductWindowReader {

// Asked on the database thread as a read's turn comes: a read no longer
// wanted (the cashier typed on) is skipped.
using StillWanted = std::function<bool()>;

// The filter's count, the stored count (when 'withStoredCount', as after
// the catalogue was stored again) and up to 'limit' kept products from row
// 'offset' on, read together.
QCoro::Task<ProductWindow> read(ProductFilter filter, int offset, int limit, bool withStoredCount, StillWanted wanted);
// Only the kept products from 'offset' on (the counts are not read).
QCoro::Task<QList<Products>> rows(ProductFilter filter, int offset, int limit);
// The stored product whose item code is exactly 'code' (the first stored
// when several share it); nothing when there is none.
QCoro::Task<std::optional<Products>> byCode(QString code);

} // namespace ProductWindowReader

// Decoding of the catalogue answers into records and into rows of
// tbl_product / tbl_group: pure functions of the body, without I/O. Decoding
// throws JsonError or FormatError naming the element and the field at fault.
#pragma once
#include "database/groups.h"
#include "database/products.h"
#include "database/row.h"

#include <QByteArray>
#include <QList>

namespace Catalogue {

// A JSON array of product / group objects. Run these off the UI thread for
// big answers.
[[nodiscard]] QList<Products> decodeProducts(const QByteArray &body);
[[nodiscard]] QList<Groups> decodeGroups(const QByteArray &body);

// The rows stored for the records. A price that is not a number throws
// FormatError("Invalid double ...").
[[nodiscard]] QList<Row> productRows(const QList<Products> &products);
// The row of one product; 'index' is its position, for the message.
[[nodiscard]] Row productRow(const Products &product, qsizetype index);
// The stored value of a price text; throws FormatError("Invalid double ...")
// naming the product's position when it is no number.
[[nodiscard]] double storedPrice(const QString &price, qsizetype index);
[[nodiscard]] QList<Row> groupRows(const QList<Groups> &groups);

} // namespace Catalogue

// Decoding of the backend's product list (a JSON array of product objects)
// as a stream: simdjson's on-demand parser reads one product after the
// other and hands each on as soon as it is read, so a big answer is never
// held as a document or as a list of records. A body that is not well-formed
// JSON is refused wherever the fault is ("answer is not JSON"), and then
// even if a product before it was of the wrong shape: what the sink was
// given before the fault must be thrown away by the caller (the store does
// so by rolling back). A value of the wrong kind throws JsonError, a
// "vat_percentage" that is no number FormatError, both naming the product's
// position and the field. A product whose "sales_price" spells a value that
// is not finite ("NaN", "Infinity", "1e999") is left out with a warning
// naming its id.
#pragma once
#include "database/products.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

namespace ProductDecoder {

// One product as read and checked. The texts are UTF-8 and point into the
// decoder's buffers: they are valid during the call of the sink only.
struct Fields
{
    qint64 id = 0;
    std::optional<std::string_view> code;
    std::optional<std::string_view> name;
    QString price;          // decimal text, as sent
    std::string_view image; // "/dummy.png" when there is none
    double vat = 0;
    std::string_view category; // group id as text, "combo", or "0"
};

// A sink may throw a TarvikError of its own for a product (a price that is
// no number); it stops the decoding as a product of the wrong shape does.
void decode(const QByteArray &body, const std::function<void(const Fields &)> &sink);

// The record of a product as read.
[[nodiscard]] Products record(const Fields &fields);

} // namespace ProductDecoder

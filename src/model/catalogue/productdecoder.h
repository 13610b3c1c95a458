// Decoding of the backend's product list (a JSON array of product objects):
// simdjson parses and validates the whole body into its compact tape, then
// one walk hands each product on in order. A body that is not well-formed
// JSON gives no product at all; a value of the wrong kind throws JsonError, a
// "vat_percentage" that is no number FormatError, both naming the product's
// position and the field. A product whose "sales_price" spells a value that
// is not finite ("NaN", "Infinity", "1e999") is left out with a warning
// naming its id.
#pragma once
#include "database/products.h"

#include <QByteArray>
#include <functional>

namespace ProductDecoder {

void decode(const QByteArray &body, const std::function<void(Products &&)> &sink);

} // namespace ProductDecoder

// OrderBook: stores the order documents the client posts and answers the
// completed-order history in the shape the client reads (lines with nested
// product objects, combo lines apart, amounts as decimal text).
#pragma once

#include "database.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace demo {

using Json = nlohmann::ordered_json;

// An order document that cannot be stored; the message goes back in a 400 answer.
class OrderRejected : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class OrderBook
{
public:
    explicit OrderBook(Database &db)
        : db_(db)
    {
    }

    // Stores the document as an order of the outlet's POS session and answers the
    // stored order. invoiceDate is "YYYY-MM-DD HH:MM:SS". Throws OrderRejected.
    // Caller holds the database lock.
    Json place(std::int64_t outletId, std::int64_t sessionId, std::optional<std::int64_t> employeeId,
               const nlohmann::json &document, const std::string &invoiceDate);

    // All orders of the outlet, newest first. Caller holds the database lock.
    [[nodiscard]] Json completed(std::int64_t outletId);
    // One order, or null when there is none. Caller holds the database lock.
    [[nodiscard]] Json find(std::int64_t orderId);

private:
    Statement prepareLines();
    Json load(Statement &orderRow, Statement &lines);

    Database &db_;
};

} // namespace demo

// OrderKeys: the "Idempotency-Key" rule of order creation. A key belongs to
// the company (every outlet of it): the first order created under a key
// keeps its answer, and a later request with that key and the same document
// gets that answer again and creates nothing; with another document it is
// refused. Only created orders take a key, so a refused request can be sent
// again under its key once the cause is gone (a POS session opened). The
// keys live in the database, so the rule holds across restarts.
#pragma once

#include "database.h"

#include <cstdint>
#include <string>

namespace demo {

class OrderKeys
{
public:
    explicit OrderKeys(Database &db)
        : db_(db)
    {
    }

    // Longest key accepted; longer ones are refused with 400.
    static constexpr std::size_t kMaxLength = 255;

    enum class Match { New, Same, Other };
    struct Lookup
    {
        Match match = Match::New;
        int status = 0; // the first answer (Match::Same)
        std::string answer;
    };

    // What is known of 'key' for this request body. Caller holds the lock.
    [[nodiscard]] Lookup find(std::int64_t companyId, const std::string &key, const std::string &requestBody);
    // Records the answer of the order just created under 'key'. Caller holds
    // the lock and the transaction that created the order.
    void keep(std::int64_t companyId, const std::string &key, const std::string &requestBody, std::int64_t orderId,
              int status, const std::string &answer);

private:
    Database &db_;
};

} // namespace demo

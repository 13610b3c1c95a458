/*
 * Keeps the answer given for an order key and hands it back when the same request comes again. The
 * request body is stored only as a SHA-256 digest, which both the lookup and the insert compute
 * with the same helper.
 */
#include "order_keys.h"

#include <sodium.h>

namespace demo {

namespace {

std::string sha256(const std::string &bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    // Two hex digits per byte and a closing zero: 32 bytes give 65 characters.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

} // namespace

OrderKeys::Lookup OrderKeys::find(std::int64_t companyId, const std::string &key, const std::string &requestBody)
{
    auto row = db_.prepare("SELECT request_sha256, status, answer FROM order_keys WHERE company_id = ? AND key = ?");
    row.bindAll(companyId, key);
    if (!row.step())
        return {};
    // The digest covers raw bytes, so the same JSON with other spacing counts as another document.
    if (row.text(0) != sha256(requestBody))
        return {Match::Other, 0, {}};
    return {Match::Same, static_cast<int>(row.integer(1)), row.text(2)};
}

void OrderKeys::keep(std::int64_t companyId, const std::string &key, const std::string &requestBody,
                     std::int64_t orderId, int status, const std::string &answer)
{
    db_.prepare("INSERT INTO order_keys (company_id, key, request_sha256, order_id, status, answer)"
                " VALUES (?, ?, ?, ?, ?, ?)")
        .bindAll(companyId, key, sha256(requestBody), orderId, static_cast<std::int64_t>(status), answer)
        .run();
}

} // namespace demo

/*
 * Wraps libsodium's password hashing and random source for the employee login. Failures to
 * initialise or to hash throw, while a failed check just gives false.
 */
#include "passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace demo::passwords {

void initialise()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string hash(std::string_view password)
{
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

// The verifier text carries its own salt and cost settings, so older verifiers still check after
// the limits in hash change.
bool verify(const std::string &verifier, std::string_view password)
{
    return crypto_pwhash_str_verify(verifier.c_str(), password.data(), password.size()) == 0;
}

std::string randomToken()
{
    // 20 bytes become 40 hex characters.
    unsigned char bytes[20];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

} // namespace demo::passwords

// Password verifiers of the employees: libsodium's Argon2id string form, with a
// random salt, verified in constant time. The clear password is never stored.
#pragma once

#include <string>
#include <string_view>

namespace demo::passwords {

// Must be called once before hashing or verifying (libsodium initialisation).
void initialise();
[[nodiscard]] std::string hash(std::string_view password);
[[nodiscard]] bool verify(const std::string &verifier, std::string_view password);
// A fresh random token of 40 hexadecimal characters.
[[nodiscard]] std::string randomToken();

} // namespace demo::passwords

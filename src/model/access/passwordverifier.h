// The verifier of the last login password kept under "password": an Argon2id
// hash with a random salt in libsodium's text form ("$argon2id$v=19$m=..."),
// never the password itself. Hashing and verifying are deliberately slow, so
// both run off the user-interface thread.
#pragma once
#include <QCoro/QCoroTask>
#include <QString>

namespace PasswordVerifier {

// A new verifier of 'password' with a fresh random salt. Throws TarvikError
// when the hash cannot be made (out of memory).
QCoro::Task<QString> create(QString password);

// true when 'password' matches 'verifier' (constant-time comparison of the
// hashes). An empty password, an empty or malformed verifier never match.
QCoro::Task<bool> verify(QString verifier, QString password);

// The same, on the calling thread.
[[nodiscard]] QString createNow(const QString &password);
[[nodiscard]] bool verifyNow(const QString &verifier, const QString &password);

} // namespace PasswordVerifier

#include "passwordverifier.h"
#include "model/offthread.h"
#include "utils/errors.h"

#include <mutex>
#include <sodium.h>

namespace {

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw TarvikError(QStringLiteral("the password hashing library cannot be initialised"));
    });
}

} // namespace

namespace PasswordVerifier {

QString createNow(const QString &password)
{
    initialise();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw TarvikError(QStringLiteral("the password verifier cannot be made (out of memory)"));
    return QString::fromLatin1(out);
}

bool verifyNow(const QString &verifier, const QString &password)
{
    if (password.isEmpty() || verifier.isEmpty())
        return false;
    initialise();
    const QByteArray stored = verifier.toLatin1();
    if (stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

QCoro::Task<QString> create(QString password)
{
    const auto hash = [password] { return createNow(password); };
    co_return co_await OffThread::run(hash);
}

QCoro::Task<bool> verify(QString verifier, QString password)
{
    const auto check = [verifier, password] { return verifyNow(verifier, password); };
    co_return co_await OffThread::run(check);
}

} // namespace PasswordVerifier

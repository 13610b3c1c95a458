// The platform's protected credential store (QtKeychain: Secret Service on
// Linux, Credential Manager on Windows), holding "token" and "password".
// There is no clear-text fallback: when the store cannot be reached, the
// values live in memory for this run only and diagnostics say so once.
//
// A store that never answers (a locked keyring whose prompt nobody answers)
// holds nothing up for longer than the installation's connect bound: a read
// or a settle that waits that long ends with CredentialStoreSilent, and the
// cashier is told "The credential store does not answer". The bound holds
// for the whole road, not one call: QtKeychain runs its jobs one after
// another, so while a job the client stopped waiting for has not ended,
// every read and settle ends at once the same way instead of queueing
// behind it (writes are still handed on; the values live in memory).
#pragma once
#include "utils/errors.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class CredentialStoreSilent : public TarvikError
{
public:
    CredentialStoreSilent()
        : TarvikError(QStringLiteral("The credential store does not answer"))
    {
    }
};

class CredentialStore
{
public:
    // The stored text, or nothing when the entry does not exist or the store
    // cannot be reached; CredentialStoreSilent when it does not answer.
    static QCoro::Task<std::optional<QString>> read(QString key);
    // Started in the background; jobs run one after another in call order.
    static void write(const QString &key, const QString &value);
    static void remove(const QString &key);
    // Waits until every write and removal started so far has ended;
    // CredentialStoreSilent when they do not end within the bound.
    static QCoro::Task<> settle();
    // The same, blocking, for the end of the program: runs the event loop
    // until the jobs have ended or 'timeoutMs' has passed.
    static bool settleBlocking(int timeoutMs);
};

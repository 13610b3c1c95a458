// The preference store: small text values kept between runs under fixed keys.
// "token" and "password" live in the protected credential store, every other
// key in the ordinary preferences. A missing key reads as "". Writes are
// visible to every later read at once and reach the disk in the background.
#pragma once
#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

class OfflineData
{
public:
    // The stored text, "" when nothing is stored. A failure of the store, or a
    // stored value that is not text, is thrown to the caller.
    static QCoro::Task<QString> getOfflineData(QString key);
    // Stores a text value and answers true. A value that is not text (number,
    // null, list) stores nothing and answers false; so does any failure.
    static QCoro::Task<bool> addOfflineData(QString key, QVariant value);
    // Removes the key and answers true; any failure answers false.
    static QCoro::Task<bool> deleteOfflineData(QString key);

    // Forgets the in-memory copies so the next use reads the current data
    // directory and credential store again (tests).
    static void resetForTesting();
    // Waits until every write so far has reached the disk and the credential store.
    static QCoro::Task<> flush();
};

// Where and how an order of the outlet's current POS session is posted: the
// order address and the authorised JSON headers, read from the stored
// preferences and the POS session.
#pragma once
#include "networking/httpclient.h"

#include <QCoro/QCoroTask>
#include <QUrl>

struct OrderTarget
{
    QUrl address;
    HttpHeaders headers;
    // This installation's id (DeviceId).
    QString device;

    // The headers of one order: those above and "Idempotency-Key" with this
    // till's device id and the order's key, "<device>/<key>", the same for
    // every send of that order and never the same at another till.
    [[nodiscard]] HttpHeaders headersFor(const QString &orderKey) const;
    [[nodiscard]] static QString idempotencyKey(const QString &device, const QString &orderKey);

    // Callers have checked that a POS session is open (Posmodel::getPosdata).
    static QCoro::Task<OrderTarget> current();
};

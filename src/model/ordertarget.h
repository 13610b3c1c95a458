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

    // Callers have checked that a POS session is open (Posmodel::getPosdata).
    static QCoro::Task<OrderTarget> current();
};

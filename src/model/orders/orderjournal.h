// The journal row of an order (TillJournal), made from what the order was
// made of: the amounts rounded to the cent as the receipt prints them, the
// cash received and the change given, the card amount, the lines. The card
// number is never part of it.
#pragma once
#include "database/tilljournal.h"
#include "ordermodel.h"

#include <QCoro/QCoroTask>

namespace OrderJournal {

// The row for 'attempt' as the till takes it now: this till, this time and
// the cashier logged in ("username").
QCoro::Task<JournalOrder> entry(OrderAttempt attempt);

// The same from its parts.
[[nodiscard]] JournalOrder entryFor(const PaymentDetails &payment, const QList<CartProduct> &cart, const QString &key,
                                    const QString &cashier, const QString &till, const QDateTime &at);

} // namespace OrderJournal

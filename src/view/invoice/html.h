// The printed receipt: an HTML document laid out for the installation's
// receipt roll (52, 58 or 80 mm wide),
// made from a completed order and the outlet's stored settings ("url",
// "logo", "outletname", "outletaddress", "footer"). Every inserted value is
// HTML-escaped, so backend texts always print as text.
#pragma once
#include "model/orders/order.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

class html
{
public:
    static QCoro::Task<QString> invoiceGenerator(Order order);

    // The logo's address: the scheme prefix, the stored "url" and "logo".
    [[nodiscard]] static QString logoSource(const QString &url, const QString &logo);
    // The same, read from the stored settings.
    static QCoro::Task<QUrl> logoUrl();

    // The style sheet of the receipt (screen and print).
    [[nodiscard]] static QString styleSheet();
};

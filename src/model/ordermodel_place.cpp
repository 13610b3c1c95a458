#include "ordermodel.h"
#include "utils/errors.h"

// Placement arrives with checkout.
QCoro::Task<bool> OrderModel::placeOrder(QString, QString, QString, QString, double, std::optional<double>, QString,
                                         QString, double, std::optional<double>, std::optional<double>)
{
    throw TarvikError(QStringLiteral("order placement not available"));
    co_return false;
}

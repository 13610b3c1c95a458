// Tells whoever listens that an order was placed or queued, with what it was
// made of. The orders know nothing of what follows a sale (the receipt, the
// drawer): those listen here, as the shell listens to Notices. Emitted on the
// UI thread, after the cashier was told.
#pragma once
#include "ordermodel.h"

#include <QObject>

class Placements : public QObject
{
    Q_OBJECT

public:
    static Placements *instance();

    static void tell(const OrderAttempt &attempt) { emit instance()->placed(attempt); }

signals:
    void placed(const OrderAttempt &attempt);

private:
    Placements() = default;
};

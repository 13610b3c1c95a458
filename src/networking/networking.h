// The connectivity probe: online when the system resolver answers the probe
// host (an installation setting) with an address.
#pragma once
#include <QCoro/QCoroTask>

class Networking
{
public:
    // true when the lookup answers at least one address with a non-empty raw
    // address ("connected"); false for a failed lookup ("not connected").
    static QCoro::Task<bool> checkConnectivity();
};

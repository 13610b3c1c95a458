// The outlet's current POS session, asked of the backend each time.
#pragma once
#include <QCoro/QCoroTask>

class Posmodel
{
public:
    // true when the session is closed or not reported.
    static QCoro::Task<bool> getPosdata();
    // The session id, 0 when there is none to report.
    static QCoro::Task<qint64> getPosdataId();
};

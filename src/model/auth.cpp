#include "auth.h"

// Login and logout arrive with the access screens.
QCoro::Task<bool> Auth::checkAuth(QString, QString)
{
    co_return false;
}

QCoro::Task<> Auth::logout()
{
    co_return;
}

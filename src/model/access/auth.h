// Login against the company's backend (with the employee check) and logout.
#pragma once
#include <QCoro/QCoroTask>
#include <QString>

class Auth
{
public:
    // Answers true when the cashier is logged in (the token is stored).
    // Every failure ends in a toast; nothing is thrown to the caller.
    static QCoro::Task<bool> checkAuth(QString username, QString password);
    // Online: asks the backend to end the session and removes the stored
    // credentials; offline: says so and removes nothing.
    static QCoro::Task<> logout();
};

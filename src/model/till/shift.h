// One shift of the till (a row of tbl_shift): who opened it when, with what
// float, and, once closed, who closed it when, under which Z number.
#pragma once
#include <QDateTime>
#include <QString>

struct Shift
{
    qint64 id = 0;
    QString till;
    qint64 number = 0;
    QDateTime openedAt;
    QString openedBy;
    qint64 floatCents = 0;
    bool floatCounted = false; // opened with "Open Shift", not by the first sale
    QDateTime closedAt;        // invalid while open
    QString closedBy;
    qint64 zNumber = 0; // 0 while open

    [[nodiscard]] bool isOpen() const { return id > 0 && !closedAt.isValid(); }
};

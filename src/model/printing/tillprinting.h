// The till's printouts on their way out: a report (X or Z) on the receipt
// printer, or through the print dialog where there is none; a cash
// movement's slip with the drawer pulse, on the receipt printer only; the
// drawer alone for "Open Drawer". What is printed was recorded first (the
// journal is the record, the paper a copy); a printer that cannot print
// tells the cashier, as for a receipt, and records nothing.
#pragma once
#include "model/till/cashmoves.h"
#include "model/till/reportlayout.h"

#include <QCoro/QCoroTask>

namespace TillPrinting {

// Answers whether it was handed to a printer (or the dialog printed it).
QCoro::Task<bool> printReport(QList<ReportRow> rows, QString jobName);

// The slip, after the drawer pulse (a no sale: the pulse alone, as "Open
// Drawer" sends it); nothing without a receipt printer.
QCoro::Task<> cashSlip(CashMove move);

} // namespace TillPrinting

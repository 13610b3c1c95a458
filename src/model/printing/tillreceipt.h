// The till's own printouts, in ESC/POS for the receipt printer and in HTML
// for the print dialog: the X and Z reports (their rows, ReportLayout) and
// the slip of a cash movement. The same columns of font A as the receipt
// (28 / 32 / 48 for 52 / 58 / 80 mm): the label at the left, the count and
// the amount at the right. Printed in English, as the receipts are; a
// cashier's or a till's name in another script prints in the image form.
#pragma once
#include "escposreceipt.h"
#include "model/till/cashmoves.h"
#include "model/till/reportlayout.h"

#include <QByteArray>
#include <QString>

namespace TillReceipt {

// The report's rows, then a feed and a cut; the drawer pulse first when
// the format names a drawer pin. As text, or as one image where
// printsImage says so.
[[nodiscard]] QByteArray report(const QList<ReportRow> &rows, const ReceiptFormat &format);
// The rows print as an image ("receiptRaster": auto, when a text of them,
// a cashier's or the till's name say, cannot be written in the code page):
// drawn by Qt's text engine, so Arabic prints as Arabic, not "?". Slow next
// to the text (milliseconds): made off the UI thread.
[[nodiscard]] bool printsImage(const QList<ReportRow> &rows, const ReceiptFormat &format);
[[nodiscard]] QByteArray text(const QList<ReportRow> &rows, const ReceiptFormat &format);
[[nodiscard]] QByteArray image(const QList<ReportRow> &rows, const ReceiptFormat &format);

// The rows of a cash movement's slip: what, how much, why, who, when.
[[nodiscard]] QList<ReportRow> slipRows(const CashMove &move, const QString &till);

// The same rows as an HTML page for the print dialog, 'rollMm' wide; every
// text escaped.
[[nodiscard]] QString html(const QList<ReportRow> &rows, int rollMm);

} // namespace TillReceipt

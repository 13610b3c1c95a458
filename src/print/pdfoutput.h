// Hands a rendered receipt (PDF bytes) to a printer: for PDF file output the
// bytes are written as they are (text stays text); for any other printer the
// pages are drawn with Qt PDF onto the printer, one printer page per PDF page.
#pragma once
#include <QByteArray>

class QPrinter;

namespace PdfOutput {
// Answers true when the receipt reached the printer.
bool print(const QByteArray &pdf, QPrinter *printer);
}

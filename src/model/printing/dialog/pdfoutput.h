// Hands a rendered receipt (PDF bytes) to a printer: the pages are drawn
// with Qt PDF onto the printer, one printer page per PDF page; or, for
// "Print to file", the PDF is written as it is (its text stays text).
#pragma once
#include <QByteArray>
#include <QString>

class QPrinter;

namespace PdfOutput {
// Answers true when the receipt reached the printer or the file.
bool paint(const QByteArray &pdf, QPrinter *printer);
bool writeFile(const QByteArray &pdf, const QString &path);
// writeFile for a printer that prints to a PDF file, paint otherwise.
bool print(const QByteArray &pdf, QPrinter *printer);
} // namespace PdfOutput

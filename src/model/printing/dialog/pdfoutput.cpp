#include "pdfoutput.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)

namespace PdfOutput {

namespace {

// Receipt printers print at about 200 dpi; pages are drawn at the printer's
// resolution up to this limit and scaled to the page.
constexpr int kMaxRasterDpi = 300;

} // namespace

bool writeFile(const QByteArray &pdf, const QString &path)
{
    if (pdf.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pdf) != pdf.size()) {
        qCWarning(lcPrint).noquote() << "cannot write" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

bool paint(const QByteArray &pdf, QPrinter *printer)
{
    if (pdf.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) {
        qCWarning(lcPrint) << "the rendered receipt cannot be read:" << document.error();
        return false;
    }
    // The PDF pages already hold the margins chosen for them.
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer)) {
        qCWarning(lcPrint) << "the printer cannot be started";
        return false;
    }
    const int printerDpi = printer->resolution();
    const int rasterDpi = std::min(printerDpi, kMaxRasterDpi);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !printer->newPage())
            return false;
        const QSizeF points = document.pagePointSize(page);
        const QImage image = document.render(page, (points * rasterDpi / 72.0).toSize());
        painter.drawImage(QRectF(QPointF(0, 0), points * printerDpi / 72.0), image);
    }
    return painter.end();
}

bool print(const QByteArray &pdf, QPrinter *printer)
{
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return writeFile(pdf, printer->outputFileName());
    return paint(pdf, printer);
}

} // namespace PdfOutput

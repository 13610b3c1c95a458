// The receipt printing library: ReceiptPrinter on Qt WebEngine (HTML to PDF),
// Qt PDF (PDF onto the printer) and the system print dialog.
#pragma once
#include "model/printing/receiptprinter.h"

#include <QObject>

class ReceiptPrinterPlugin : public QObject, public ReceiptPrinter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ReceiptPrinter_iid)
    Q_INTERFACES(ReceiptPrinter)

public:
    QFuture<bool> printWithDialog(const QString &html, const QUrl &image, const QString &jobName,
                                  double rollWidthMm) override;
    QFuture<bool> print(const QString &html, const QUrl &image, QPrinter *printer) override;
    QFuture<QByteArray> renderPdf(const QString &html, const QUrl &image, const QPageLayout &layout) override;
    QFuture<QPageLayout> receiptLayout(const QString &html, const QUrl &image, double rollWidthMm) override;
};

// The interface of the receipt printing library "tarvikprint", which is
// loaded only when a receipt is printed (it brings Qt WebEngine and Qt PDF,
// which cost nothing until then). The library renders a receipt's HTML to
// PDF with Qt WebEngine and prints it through the system print dialog.
//
// The renderer runs no JavaScript and loads nothing from the network except
// the one image named by 'image' (the outlet logo).
#pragma once
#include <QByteArray>
#include <QFuture>
#include <QPageLayout>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class QPrinter;

class ReceiptPrinter
{
public:
    virtual ~ReceiptPrinter() = default;

    // Opens the system print dialog; the page format offered first is a
    // roll 'rollWidthMm' wide and as long as the receipt. For the format chosen there the
    // receipt is rendered to PDF and printed ("Print to file" writes that
    // PDF). Does not block; the future answers true when something was printed.
    virtual QFuture<bool> printWithDialog(const QString &html, const QUrl &image, const QString &jobName,
                                          double rollWidthMm) = 0;

    // Renders the receipt at the printer's page format and paints its pages
    // onto the printer. The printer must outlive the future.
    virtual QFuture<bool> print(const QString &html, const QUrl &image, QPrinter *printer) = 0;

    // The receipt as PDF at the given page format; empty on failure.
    virtual QFuture<QByteArray> renderPdf(const QString &html, const QUrl &image, const QPageLayout &layout) = 0;

    // The page format offered first: 'rollWidthMm' wide, as long as the
    // receipt (measured by laying it out); 297 mm long when that fails.
    virtual QFuture<QPageLayout> receiptLayout(const QString &html, const QUrl &image, double rollWidthMm) = 0;
};

#define ReceiptPrinter_iid "app.tarvik.ReceiptPrinter/2"
Q_DECLARE_INTERFACE(ReceiptPrinter, ReceiptPrinter_iid)

#include "receiptprinterplugin.h"
#include "pdfoutput.h"
#include "receiptpage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSet>
#include <QApplication>
#include <QLoggingCategory>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPromise>
#include <algorithm>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)

namespace {

constexpr double kFallbackLengthMm = 297.0;
// A little room below the receipt so rounding never starts a second page.
constexpr double kSlackMm = 2.0;

template<typename T>
struct Pending
{
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
    Pending() { promise->start(); }
    [[nodiscard]] QFuture<T> future() const { return promise->future(); }
    void finish(T value) const
    {
        promise->addResult(std::move(value));
        promise->finish();
    }
};

QPageLayout rollLayout(double widthMm, std::optional<double> lengthMm)
{
    const double length = lengthMm ? std::max(*lengthMm + kSlackMm, widthMm) : kFallbackLengthMm;
    const QPageSize size(QSizeF(widthMm, length), QPageSize::Millimeter, QStringLiteral("Receipt %1 mm").arg(widthMm),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Qt's page set-up of the widget print dialog ("Properties") starts at the
// locale's paper (Letter / ANSI A, say) and ignores a custom page size that
// the printer holds, so accepting it there would print the receipt on
// office paper. The first time it shows, it is set to the roll: "Custom",
// the roll's width and the receipt's length, in millimetres.
class RollPageSetup : public QObject
{
public:
    RollPageSetup(QDialog *dialog, QSizeF rollMm)
        : QObject(dialog)
        , m_dialog(dialog)
        , m_roll(rollMm)
    {
        // The page set-up is made when it is first asked for, deep inside
        // the dialog: watched from the application while the dialog lives.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || m_done.contains(watched))
            return false;
        auto *pageSetup = qobject_cast<QDialog *>(watched);
        if (pageSetup && pageSetup != m_dialog && descends(pageSetup)) {
            m_done.insert(watched);
            setRoll(pageSetup);
        }
        return false;
    }

private:
    // Within the print dialog's objects (QWidget::isAncestorOf stops at a
    // window, and the page set-up is one).
    [[nodiscard]] bool descends(const QObject *object) const
    {
        for (const QObject *parent = object->parent(); parent; parent = parent->parent())
            if (parent == m_dialog)
                return true;
        return false;
    }

    void setRoll(QWidget *pageSetup) const
    {
        auto *sizes = pageSetup->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        auto *units = pageSetup->findChild<QComboBox *>(QStringLiteral("unitCombo"));
        auto *width = pageSetup->findChild<QDoubleSpinBox *>(QStringLiteral("pageWidth"));
        auto *height = pageSetup->findChild<QDoubleSpinBox *>(QStringLiteral("pageHeight"));
        if (!sizes || !units || !width || !height)
            return;
        const int millimetres = units->findData(QVariant::fromValue(QPageLayout::Millimeter));
        // The one entry without a page size is "Custom".
        int custom = -1;
        for (int i = 0; i < sizes->count() && custom < 0; ++i)
            if (!sizes->itemData(i).isValid())
                custom = i;
        if (millimetres < 0 || custom < 0)
            return;
        units->setCurrentIndex(millimetres);
        sizes->setCurrentIndex(custom);
        width->setValue(m_roll.width());
        height->setValue(m_roll.height());
    }

    QDialog *m_dialog;
    QSizeF m_roll;
    QSet<QObject *> m_done;
};

} // namespace

QFuture<QByteArray> ReceiptPrinterPlugin::renderPdf(const QString &html, const QUrl &image, const QPageLayout &layout)
{
    Pending<QByteArray> pending;
    auto *page = new ReceiptPage(html, image);
    page->toPdf(layout, [page, pending](QByteArray pdf) {
        page->deleteLater();
        pending.finish(std::move(pdf));
    });
    return pending.future();
}

QFuture<QPageLayout> ReceiptPrinterPlugin::receiptLayout(const QString &html, const QUrl &image, double rollWidthMm)
{
    Pending<QPageLayout> pending;
    auto *page = new ReceiptPage(html, image);
    page->measureHeight([page, pending, rollWidthMm](std::optional<double> lengthMm) {
        page->deleteLater();
        pending.finish(rollLayout(rollWidthMm, lengthMm));
    });
    return pending.future();
}

QFuture<bool> ReceiptPrinterPlugin::print(const QString &html, const QUrl &image, QPrinter *printer)
{
    Pending<bool> pending;
    auto *page = new ReceiptPage(html, image);
    page->toPdf(printer->pageLayout(), [page, pending, printer](QByteArray pdf) {
        page->deleteLater();
        pending.finish(PdfOutput::paint(pdf, printer));
    });
    return pending.future();
}

QFuture<bool> ReceiptPrinterPlugin::printWithDialog(const QString &html, const QUrl &image, const QString &jobName,
                                                    double rollWidthMm)
{
    Pending<bool> pending;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCWarning(lcPrint) << "the print dialog needs a QApplication";
        pending.finish(false);
        return pending.future();
    }
    // One page serves both steps: measuring the receipt for the format
    // offered first, then rendering it at the format chosen in the dialog.
    auto *page = new ReceiptPage(html, image);
    page->measureHeight([page, pending, jobName, rollWidthMm](std::optional<double> lengthMm) {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(jobName);
        printer->setPageLayout(rollLayout(rollWidthMm, lengthMm));
        const QPageLayout offered = printer->pageLayout();
        auto *dialog = new QPrintDialog(printer.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        new RollPageSetup(dialog, offered.pageSize().size(QPageSize::Millimeter));
        dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                           | QAbstractPrintDialog::PrintCollateCopies);
        // Qt's own (widget) print dialog replaces a custom page size with the
        // locale's default paper when it is accepted, unless its page set-up
        // was opened. Keep the offered roll then: the user chose no other.
        auto pageSetupOpened = std::make_shared<std::optional<bool>>();
        if (auto *properties = dialog->findChild<QAbstractButton *>(QStringLiteral("properties"))) {
            *pageSetupOpened = false;
            QObject::connect(properties, &QAbstractButton::clicked, [pageSetupOpened] { *pageSetupOpened = true; });
        }
        QObject::connect(dialog, &QDialog::finished, page,
                         [page, pending, printer, offered, pageSetupOpened](int result) {
                             if (result != QDialog::Accepted) {
                                 page->deleteLater();
                                 pending.finish(false);
                                 return;
                             }
                             if (*pageSetupOpened == false)
                                 printer->setPageLayout(offered);
                             page->toPdf(printer->pageLayout(), [page, pending, printer](QByteArray pdf) {
                                 page->deleteLater();
                                 pending.finish(PdfOutput::print(pdf, printer.get()));
                             });
                         });
        dialog->open();
    });
    return pending.future();
}

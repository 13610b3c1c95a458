#include "receiptdata.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The labels as the English receipt prints them; their Arabic comes from
// the catalogue. Headings are upper-cased where they are laid out.
const char *const kTitle = QT_TRANSLATE_NOOP("ReceiptData", "POS Invoice");
const char *const kInvoice = QT_TRANSLATE_NOOP("ReceiptData", "Inv.:");
const char *const kReceipt = QT_TRANSLATE_NOOP("ReceiptData", "Receipt:");
const char *const kDate = QT_TRANSLATE_NOOP("ReceiptData", "Date:");
const char *const kPayType = QT_TRANSLATE_NOOP("ReceiptData", "Tr. mode:");
const char *const kItem = QT_TRANSLATE_NOOP("ReceiptData", "item");
const char *const kQuantity = QT_TRANSLATE_NOOP("ReceiptData", "qty");
const char *const kTotal = QT_TRANSLATE_NOOP("ReceiptData", "total(AED)");
const char *const kSubtotal = QT_TRANSLATE_NOOP("ReceiptData", "Subtotal:");
const char *const kVat = QT_TRANSLATE_NOOP("ReceiptData", "VAT :");
// The discount as it was given: a percentage, or an amount (also none, and
// every order of the backend, which answers the amount only).
const char *const kDiscountPercent = QT_TRANSLATE_NOOP("ReceiptData", "Discount @ %1%:");
const char *const kDiscount = QT_TRANSLATE_NOOP("ReceiptData", "Discount:");
const char *const kNetTotal = QT_TRANSLATE_NOOP("ReceiptData", "Net total:");
const char *const kTotalItems = QT_TRANSLATE_NOOP("ReceiptData", "Total items:");
const char *const kThanks = QT_TRANSLATE_NOOP("ReceiptData", "thank you");

// The pay types the till itself writes into an order.
const char *const kPayTypes[] = {
    QT_TRANSLATE_NOOP("ReceiptData", "Cash"),
    QT_TRANSLATE_NOOP("ReceiptData", "Card"),
    QT_TRANSLATE_NOOP("ReceiptData", "Cash & card"),
    QT_TRANSLATE_NOOP("ReceiptData", "Delivery company"),
};

// The Arabic catalogue, loaded once for the receipts whatever catalogue the
// screen uses; kept for the process's life.
const QTranslator &arabic()
{
    static const QTranslator *const catalogue = [] {
        auto *translator = new QTranslator;
        if (!translator->load(QStringLiteral(":/i18n/tarvik_ar.qm")))
            qCWarning(lcTarvik) << "the Arabic catalogue is missing: Arabic receipts print English labels";
        return translator;
    }();
    return *catalogue;
}

QString optionalText(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString optionalNumber(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QStringLiteral("null");
}

ReceiptWords same(const QString &text)
{
    return {text, text};
}

ReceiptField field(const char *label, const QString &value)
{
    return {ReceiptLabels::words(label), same(value)};
}

} // namespace

std::optional<ReceiptLanguage> ReceiptLanguages::parse(const QString &name)
{
    if (name == u"en")
        return ReceiptLanguage::English;
    if (name == u"ar")
        return ReceiptLanguage::Arabic;
    if (name == u"ar+en")
        return ReceiptLanguage::ArabicEnglish;
    return std::nullopt;
}

QString ReceiptLanguages::name(ReceiptLanguage language)
{
    switch (language) {
    case ReceiptLanguage::English:
        return QStringLiteral("en");
    case ReceiptLanguage::Arabic:
        return QStringLiteral("ar");
    case ReceiptLanguage::ArabicEnglish:
        break;
    }
    return QStringLiteral("ar+en");
}

ReceiptWords ReceiptLabels::words(const char *english)
{
    const QString translated = arabic().translate("ReceiptData", english);
    const QString source = QString::fromUtf8(english);
    return {source, translated.isEmpty() ? source : translated};
}

ReceiptWords ReceiptLabels::payType(const QString &payType)
{
    for (const char *known : kPayTypes)
        if (payType == QLatin1String(known))
            return words(known);
    return same(payType);
}

ReceiptData ReceiptData::build(const Order &order, const ReceiptOutlet &outlet, ReceiptLanguage language)
{
    using ReceiptLabels::words;
    const QString aed = QStringLiteral(" AED");
    ReceiptData data;
    data.language = language;
    data.outlet = outlet;
    data.title = words(kTitle);
    // An order the till has just placed shows its receipt number, which a
    // customer can quote back; a completed order of the backend its invoice.
    data.details = {order.receipt.isEmpty() ? field(kInvoice, order.invoiceNumber) : field(kReceipt, order.receipt),
                    field(kDate, order.invoiceDate),
                    {words(kPayType), ReceiptLabels::payType(order.payType)}};
    data.itemHead = words(kItem);
    data.quantityHead = words(kQuantity);
    data.totalHead = words(kTotal);
    for (const OrderProduct &line : order.lines)
        data.items << ReceiptItem{optionalText(line.name), optionalNumber(line.quantity), line.total};
    ReceiptField discount = field(kDiscount, order.discount + aed);
    if (order.discountPercent) {
        const QString percent = QString::number(*order.discountPercent, 'g', 15);
        const ReceiptWords label = words(kDiscountPercent);
        discount.label = {label.english.arg(percent), label.arabic.arg(percent)};
    }
    data.amounts = {field(kSubtotal, order.grossTotal + aed), field(kVat, order.vatAmount + aed), discount};
    data.totals = {field(kNetTotal, order.netTotal + aed), field(kTotalItems, QString::number(order.lines.size()))};
    data.thanks = words(kThanks);
    return data;
}

QString ReceiptData::shown(const ReceiptWords &value) const
{
    if (!printsArabic())
        return value.english;
    if (!printsEnglish() || value.english == value.arabic)
        return value.arabic;
    return value.english + QStringLiteral(" / ") + value.arabic;
}

QStringList ReceiptData::dataTexts() const
{
    QStringList texts{outlet.name, outlet.address, outlet.footer};
    for (const QList<ReceiptField> *fields : {&details, &amounts, &totals})
        for (const ReceiptField &field : *fields)
            texts << field.value.english;
    for (const ReceiptItem &item : items)
        texts << item.name << item.quantity << item.total;
    return texts;
}

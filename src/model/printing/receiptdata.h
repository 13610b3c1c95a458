// What a receipt says, built once from a completed order and the outlet's
// settings: the outlet, the order's details, its lines, its amounts and the
// thanks, every label in English and in Arabic. The ESC/POS text receipt
// and the printed image lay the same data out, and the HTML receipt prints
// its labels.
#pragma once
#include "model/orders/order.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The language of the printed receipt ("receiptLanguage"): English (today's
// receipt), Arabic, or both, the Arabic label at the right.
enum class ReceiptLanguage { English, Arabic, ArabicEnglish };

namespace ReceiptLanguages {
// "en", "ar" or "ar+en"; nothing for another name.
[[nodiscard]] std::optional<ReceiptLanguage> parse(const QString &name);
[[nodiscard]] QString name(ReceiptLanguage language);
} // namespace ReceiptLanguages

struct ReceiptOutlet
{
    QString name;
    QString address;
    QString footer;
    QImage logo; // null: no logo
};

// A text in both languages; the layout prints those of the receipt's
// language.
struct ReceiptWords
{
    QString english;
    QString arabic;

    friend bool operator==(const ReceiptWords &, const ReceiptWords &) = default;
};

// A label and its value ("Subtotal:", "25.50 AED"). Values are the same in
// both languages but for the pay type.
struct ReceiptField
{
    ReceiptWords label;
    ReceiptWords value;
};

// One line of the order, as the backend gave it.
struct ReceiptItem
{
    QString name;
    QString quantity;
    QString total;
};

struct ReceiptData
{
    ReceiptLanguage language = ReceiptLanguage::English;
    ReceiptOutlet outlet;
    ReceiptWords title;
    QList<ReceiptField> details; // the invoice, its date and pay type
    ReceiptWords itemHead;
    ReceiptWords quantityHead;
    ReceiptWords totalHead;
    QList<ReceiptItem> items;
    QList<ReceiptField> amounts; // subtotal, VAT, discount
    QList<ReceiptField> totals;  // net total, number of lines
    ReceiptWords thanks;

    [[nodiscard]] static ReceiptData build(const Order &order, const ReceiptOutlet &outlet, ReceiptLanguage language);

    [[nodiscard]] bool printsEnglish() const { return language != ReceiptLanguage::Arabic; }
    [[nodiscard]] bool printsArabic() const { return language != ReceiptLanguage::English; }
    // A value in the receipt's language; in both, "Cash / نقدًا" where the
    // two differ.
    [[nodiscard]] QString shown(const ReceiptWords &value) const;
    // The texts that come from the order and the outlet (names, values,
    // the footer), whatever the language: what a code page may lack.
    [[nodiscard]] QStringList dataTexts() const;
};

namespace ReceiptLabels {
// The receipt's labels: the English text and its Arabic from the Arabic
// catalogue (context "ReceiptData"), whatever language the screen shows.
[[nodiscard]] ReceiptWords words(const char *english);
// The pay type's words; a pay type the till does not know (a delivery
// company's name, say) stays as it is in both.
[[nodiscard]] ReceiptWords payType(const QString &payType);
} // namespace ReceiptLabels

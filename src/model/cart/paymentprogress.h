// The payment the cashier is taking, as the payment form shows it: whether a
// payment screen is open, and its figures (the amount due after any
// discount, the subtotal, the VAT, the discount, the cash given and the
// change). The form writes it, the customer display reads it; the
// application holds one, beside the cart.
#pragma once
#include <QObject>
#include <optional>

class PaymentProgress : public QObject
{
    Q_OBJECT

public:
    struct Figures
    {
        double subtotal = 0;
        double vat = 0;
        double discount = 0;
        double total = 0;           // the amount due
        std::optional<double> cash; // the cash given, for a payment in cash
        double change = 0;

        friend bool operator==(const Figures &, const Figures &) = default;
    };

    using QObject::QObject;

    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] const Figures &figures() const { return m_figures; }

    // A payment is being taken with these figures.
    void show(const Figures &figures);
    // No payment is being taken (the payment screen closed).
    void end();

signals:
    void changed();

private:
    bool m_active = false;
    Figures m_figures;
};

// The payment form: the amount due and the figures behind it, payment type,
// order type, discount, cash and card entries, the delivery company, the
// customer and driver lookup for delivery orders, and "Validate And Pay".
// All state lives here; the view only binds and forwards. Every change
// emits changed() (the form redraws).
#pragma once
#include "model/cart/paymentprogress.h"
#include "model/customers/customer.h"
#include "model/customers/deliverycompany.h"
#include "model/customers/driver.h"
#include "model/orders/ordermodel.h"
#include "model/cart/paymenttypes.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class Cart;
class ProceedOrder;

class Portrait : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ProceedOrder")

    Q_PROPERTY(int paymentType READ paymentType NOTIFY changed)
    Q_PROPERTY(int orderType READ orderType NOTIFY changed)
    Q_PROPERTY(int discountType READ discountType NOTIFY changed)
    Q_PROPERTY(int cardType READ cardType NOTIFY changed)
    Q_PROPERTY(int deliveryCompanyId READ deliveryCompanyId NOTIFY changed)
    Q_PROPERTY(bool cardNumberMissing READ cardNumberMissing NOTIFY changed)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(double totalTax READ totalTax NOTIFY changed)
    Q_PROPERTY(double discountAmount READ discountAmount NOTIFY changed)
    Q_PROPERTY(double change READ change NOTIFY changed)
    Q_PROPERTY(double cardAmount READ cardAmount NOTIFY changed)

    // The six text fields; the view writes back what the cashier types.
    Q_PROPERTY(QString discountText READ discountText WRITE setDiscountText NOTIFY changed)
    Q_PROPERTY(QString cashText READ cashText WRITE setCashText NOTIFY changed)
    Q_PROPERTY(QString cardAmountText READ cardAmountText WRITE setCardAmountText NOTIFY changed)
    Q_PROPERTY(QString cardNumberText READ cardNumberText WRITE setCardNumberText NOTIFY changed)
    Q_PROPERTY(QString contactText READ contactText WRITE setContactText NOTIFY changed)
    Q_PROPERTY(QString driverText READ driverText WRITE setDriverText NOTIFY changed)

    // What the form shows.
    Q_PROPERTY(QString payButtonText READ payButtonText NOTIFY changed)
    Q_PROPERTY(QString amountDueText READ amountDueText NOTIFY changed)
    Q_PROPERTY(QString subtotalText READ subtotalText NOTIFY changed)
    Q_PROPERTY(QString discountLineText READ discountLineText NOTIFY changed)
    Q_PROPERTY(QString totalTaxText READ totalTaxText NOTIFY changed)
    Q_PROPERTY(QString changeText READ changeText NOTIFY changed)
    Q_PROPERTY(bool showCash READ showCash NOTIFY changed)
    Q_PROPERTY(bool showCardAmount READ showCardAmount NOTIFY changed)
    Q_PROPERTY(bool showCardNumber READ showCardNumber NOTIFY changed)
    Q_PROPERTY(bool showCardWarning READ showCardWarning NOTIFY changed)
    Q_PROPERTY(bool showCardType READ showCardType NOTIFY changed)
    Q_PROPERTY(bool showDeliverySelector READ showDeliverySelector NOTIFY changed)
    Q_PROPERTY(bool showCustomerSection READ showCustomerSection NOTIFY changed)
    Q_PROPERTY(QStringList discountKinds READ discountKinds CONSTANT)
    Q_PROPERTY(QStringList cardTypes READ cardTypes CONSTANT)

    // Delivery company selector: "loading", "error", "empty" or "ready";
    // the companies as { id, name }.
    Q_PROPERTY(QString companiesState READ companiesState NOTIFY changed)
    Q_PROPERTY(QVariantList companies READ companies NOTIFY changed)

    // Customer and driver section.
    Q_PROPERTY(bool customerFound READ customerFound NOTIFY changed)
    Q_PROPERTY(QString customerTitle READ customerTitle NOTIFY changed)
    Q_PROPERTY(QString customerSubtitle READ customerSubtitle NOTIFY changed)
    Q_PROPERTY(QString customerButtonText READ customerButtonText NOTIFY changed)
    Q_PROPERTY(bool driverFound READ driverFound NOTIFY changed)
    Q_PROPERTY(QString driverTitle READ driverTitle NOTIFY changed)
    Q_PROPERTY(QString driverButtonText READ driverButtonText NOTIFY changed)

    // A placement of the cart is running.
    Q_PROPERTY(bool placing READ placing NOTIFY changed)
    // The last placement got no answer (or a server error): the order may or
    // may not be on the backend. "Retry" and "Queue Order" settle it.
    Q_PROPERTY(bool unresolved READ unresolved NOTIFY changed)
    Q_PROPERTY(QString unresolvedText READ unresolvedText CONSTANT)
    // The cart and the payment details cannot change (placing or unresolved).
    Q_PROPERTY(bool locked READ locked NOTIFY changed)

public:
    explicit Portrait(ProceedOrder &screen);
    ~Portrait() override;

    // --- operations -------------------------------------------------------
    // Opening: discount text "0", then the customer, driver and cart loads
    // and the first recompute, started together; card amount 0.
    void open();
    // The same, awaitable: completes when all four loads are done (each
    // failure is logged and leaves its values as they were).
    QCoro::Task<> opening();
    QCoro::Task<> getCustData();
    QCoro::Task<> getDeliveryData();
    QCoro::Task<> getCartProduct();

    Q_INVOKABLE void manageTotalData(const QString &discountText);
    QCoro::Task<> recompute(QString discountText);
    Q_INVOKABLE void changeDis(int index);
    Q_INVOKABLE void changeCard(int index);
    Q_INVOKABLE void changeDelivery(int id);
    // The payment-type tiles (1..4) and the order-type tiles (1..3).
    Q_INVOKABLE void choosePaymentType(int type);
    Q_INVOKABLE void chooseOrderType(int type);
    // The cash handler: the "Cash:" field was confirmed with 'text'.
    Q_INVOKABLE void confirmCash(const QString &text);
    // Asks for the delivery companies (each time the selector is shown).
    Q_INVOKABLE void loadDeliveryCompanies();
    QCoro::Task<> deliveryCompanies();
    // "Add/Update Customer" and "Add/Update Delivery".
    Q_INVOKABLE void openCustomer();
    Q_INVOKABLE void openDriver();
    // "Validate And Pay": places the cart with the payment details; ignored
    // while the cart is locked.
    Q_INVOKABLE void validateAndPay();
    QCoro::Task<> pay();
    // The two ways on from an unknown outcome: the same order sent again
    // (same bytes, same key), or queued under its key.
    Q_INVOKABLE void retryOrder();
    Q_INVOKABLE void queueOrder();
    QCoro::Task<> retry();
    QCoro::Task<> queue();

    // --- values -------------------------------------------------------------
    [[nodiscard]] int paymentType() const { return int(m_paymentType); }
    [[nodiscard]] int orderType() const { return int(m_orderType); }
    [[nodiscard]] int discountType() const { return int(m_discountType); }
    [[nodiscard]] int cardType() const { return m_cardType; }
    [[nodiscard]] int deliveryCompanyId() const { return int(m_deliveryCompanyId); }
    [[nodiscard]] bool cardNumberMissing() const { return m_cardNumberMissing; }
    [[nodiscard]] double subtotal() const { return m_subtotal; }
    [[nodiscard]] double total() const { return m_total; }
    [[nodiscard]] double totalTax() const { return m_totalTax; }
    [[nodiscard]] double discountAmount() const { return m_discountAmount; }
    [[nodiscard]] double change() const { return m_change; }
    [[nodiscard]] double cardAmount() const { return m_cardAmount; }
    [[nodiscard]] const QList<Customer> &customers() const { return m_customers; }
    [[nodiscard]] const QList<Driver> &drivers() const { return m_drivers; }

    [[nodiscard]] QString discountText() const { return m_discountText; }
    [[nodiscard]] QString cashText() const { return m_cashText; }
    [[nodiscard]] QString cardAmountText() const { return m_cardAmountText; }
    [[nodiscard]] QString cardNumberText() const { return m_cardNumberText; }
    [[nodiscard]] QString contactText() const { return m_contactText; }
    [[nodiscard]] QString driverText() const { return m_driverText; }
    void setDiscountText(const QString &text) { setText(m_discountText, text); }
    void setCashText(const QString &text) { setText(m_cashText, text); }
    void setCardAmountText(const QString &text) { setText(m_cardAmountText, text); }
    void setCardNumberText(const QString &text) { setText(m_cardNumberText, text); }
    void setContactText(const QString &text) { setText(m_contactText, text); }
    void setDriverText(const QString &text) { setText(m_driverText, text); }

    [[nodiscard]] QString payButtonText() const;
    [[nodiscard]] QString amountDueText() const;
    [[nodiscard]] QString subtotalText() const;
    [[nodiscard]] QString discountLineText() const;
    [[nodiscard]] QString totalTaxText() const;
    [[nodiscard]] QString changeText() const;
    [[nodiscard]] bool showCash() const { return paidIn(PaymentType::Cash) || paidIn(PaymentType::CashAndCard); }
    [[nodiscard]] bool showCardAmount() const { return takesCard(); }
    [[nodiscard]] bool showCardNumber() const { return takesCard() || paidIn(PaymentType::DeliveryCompany); }
    [[nodiscard]] bool showCardWarning() const { return showCardNumber() && m_cardNumberMissing; }
    [[nodiscard]] bool showCardType() const { return takesCard(); }
    [[nodiscard]] bool showDeliverySelector() const { return paidIn(PaymentType::DeliveryCompany); }
    [[nodiscard]] bool showCustomerSection() const { return m_orderType == OrderType::Delivery; }
    [[nodiscard]] static QStringList discountKinds();
    [[nodiscard]] static QStringList cardTypes();

    [[nodiscard]] QString companiesState() const { return m_companiesState; }
    [[nodiscard]] QVariantList companies() const;

    [[nodiscard]] bool customerFound() const { return matchedCustomer().has_value(); }
    [[nodiscard]] QString customerTitle() const;
    [[nodiscard]] QString customerSubtitle() const;
    [[nodiscard]] QString customerButtonText() const;
    [[nodiscard]] bool driverFound() const { return matchedDriver().has_value(); }
    [[nodiscard]] QString driverTitle() const;
    [[nodiscard]] QString driverButtonText() const;
    [[nodiscard]] bool placing() const;
    [[nodiscard]] bool unresolved() const;
    [[nodiscard]] bool locked() const;
    [[nodiscard]] static QString unresolvedText();

signals:
    void changed();

private:
    [[nodiscard]] bool paidIn(PaymentType type) const { return m_paymentType == type; }
    [[nodiscard]] bool takesCard() const { return paidIn(PaymentType::Card) || paidIn(PaymentType::CashAndCard); }
    [[nodiscard]] Cart &cart() const;
    // Refuses a discount outside 0-100 % or above the subtotal, saying why.
    [[nodiscard]] static bool discountAccepted(double value, DiscountType type, double subtotal);
    // Leaves the form for the result screen, or stays when nobody knows.
    void showOutcome(PlacementOutcome outcome);
    // The payment details of the order without an answer, as they were sent.
    void showUnresolvedAttempt();
    void setText(QString &field, const QString &text);
    // Tells the payment being taken (the customer display shows it) the
    // form's figures, once the cart has been read.
    void publish();
    [[nodiscard]] std::optional<Customer> matchedCustomer() const;
    [[nodiscard]] std::optional<Driver> matchedDriver() const;

    ProceedOrder &m_screen;
    PaymentProgress &m_payment;
    bool m_figuresRead = false;
    PaymentType m_paymentType = PaymentType::Cash;
    OrderType m_orderType = OrderType::DineIn;
    DiscountType m_discountType = DiscountType::Percentage;
    int m_cardType = 0;
    qint64 m_deliveryCompanyId = 0;
    bool m_cardNumberMissing = false;
    double m_subtotal = 0;
    double m_total = 0;
    double m_totalTax = 0;
    double m_discountAmount = 0;
    double m_change = 0;
    double m_cardAmount = 0;
    QList<Customer> m_customers;
    QList<Driver> m_drivers;
    QList<DeliveryCompany> m_companies;
    QString m_companiesState = QStringLiteral("loading");
    QString m_discountText = QStringLiteral("0");
    QString m_cashText;
    QString m_cardAmountText;
    QString m_cardNumberText;
    QString m_contactText;
    QString m_driverText;
};

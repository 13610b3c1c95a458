// What the customer sees on a screen of their own: the outlet's name and
// logo while nobody is served; the cart's lines as the cashier adds them,
// with the subtotal, VAT, discount and total; during payment the amount due,
// the cash given and the change; after the order is placed a thank-you for
// a few seconds, then the outlet's name again. It mirrors the cart and the
// payment form (it reads nothing of its own) a moment after they change, so
// the cashier's screen always draws first, and it speaks its own language.
#pragma once
#include "customerlinemodel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>

class Cart;
class PaymentProgress;
class TextCatalogue;

class CustomerDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for the customer's screen")
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(QString outletName READ outletName NOTIFY changed)
    Q_PROPERTY(QUrl logo READ logo NOTIFY changed)
    Q_PROPERTY(CustomerLineModel *lines READ lines CONSTANT)
    Q_PROPERTY(QString subtotalText READ subtotalText NOTIFY changed)
    Q_PROPERTY(QString vatText READ vatText NOTIFY changed)
    Q_PROPERTY(QString discountText READ discountText NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    // During payment: the cash given ("" for a payment without cash) and the change.
    Q_PROPERTY(QString cashText READ cashText NOTIFY changed)
    Q_PROPERTY(QString changeText READ changeText NOTIFY changed)
    // The display's own texts, in its language: welcome, quantity ("%1 ×"),
    // subtotal, vat, discount, total, amountDue, cash, change, thankYou.
    Q_PROPERTY(QVariantMap labels READ labels CONSTANT)
    Q_PROPERTY(bool rightToLeft READ rightToLeft CONSTANT)

public:
    enum class Phase { Welcome, Sale, Payment, ThankYou };
    Q_ENUM(Phase)

    // How long after a change of the cart or the payment the display follows it.
    static constexpr std::chrono::milliseconds kFollowAfter{50};
    // How long the thank-you stays.
    static constexpr std::chrono::milliseconds kThankYouFor{5000};

    // 'language': the display's language; empty: the till's.
    CustomerDisplay(const Cart &cart, const PaymentProgress &payment, const QString &language,
                    QObject *parent = nullptr);
    ~CustomerDisplay() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] QString outletName() const { return m_outletName; }
    [[nodiscard]] QUrl logo() const { return m_logo; }
    [[nodiscard]] CustomerLineModel *lines() const { return m_lines; }
    [[nodiscard]] QString subtotalText() const { return m_subtotalText; }
    [[nodiscard]] QString vatText() const { return m_vatText; }
    [[nodiscard]] QString discountText() const { return m_discountText; }
    [[nodiscard]] QString totalText() const { return m_totalText; }
    [[nodiscard]] QString cashText() const { return m_cashText; }
    [[nodiscard]] QString changeText() const { return m_changeText; }
    [[nodiscard]] QVariantMap labels() const { return m_labels; }
    [[nodiscard]] bool rightToLeft() const { return m_rightToLeft; }

    // Tests wait less.
    void setThankYouTime(std::chrono::milliseconds time) { m_thanks.setInterval(time); }

signals:
    void changed();

private:
    // Shows the cart and the payment as they are now.
    void follow();
    void thank();
    void readOutlet();
    QCoro::Task<> loadOutlet();
    void setFigures(double subtotal, double vat, double discount, double total);

    const Cart &m_cart;
    const PaymentProgress &m_payment;
    std::unique_ptr<TextCatalogue> m_catalogue;
    CustomerLineModel *m_lines;
    QTimer m_follow;
    QTimer m_thanks;
    QList<CartProduct> m_placedLines; // the lines of the order thanked for
    Phase m_phase = Phase::Welcome;
    QString m_outletName;
    QUrl m_logo;
    QString m_subtotalText;
    QString m_vatText;
    QString m_discountText;
    QString m_totalText;
    QString m_cashText;
    QString m_changeText;
    QVariantMap m_labels;
    bool m_rightToLeft = false;
};

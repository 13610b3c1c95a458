#include "portrait.h"
#include "proceedorder.h"
#include "app/myapp.h"
#include "app/mytoast.h"
#include "database/databasehelper.h"
#include "model/cart/cart.h"
#include "model/customers/customermodel.h"
#include "model/customers/deliverycompanymodel.h"
#include "model/orders/ordermodel.h"
#include "model/cart/taxmanagement.h"
#include "utils/biditext.h"
#include "utils/cents.h"
#include "utils/log.h"
#include "utils/numbertext.h"
#include "utils/tasks.h"
#include "view/customers/createcustomer.h"
#include "view/customers/createdriver.h"
#include "view/result/responsepage.h"

namespace {

QString amount(double value)
{
    return NumberText::twoDecimals(value) + QStringLiteral(" AED");
}

// The change to hand back: the cash less the amount due as the screen shows
// it, both to the cent, so that the amount due and the change add up to the
// cash taken (a total on a half cent, 39.625 shown as 39.63, would otherwise
// give 10.375 shown as 10.38 from 50). The journal counts the drawer so.
double changeFor(double cash, double due)
{
    const qint64 cents = Cents::fromDouble(cash).value_or(0) - Cents::fromDouble(due).value_or(0);
    return cents > 0 ? double(cents) / 100 : 0.0;
}

// Runs a load to its end; a failure is logged and changes nothing.
QCoro::Task<> logged(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << what << "failed:" << describeError(std::current_exception());
    }
}

} // namespace

Portrait::Portrait(ProceedOrder &screen)
    : QObject(&screen)
    , m_screen(screen)
    , m_payment(screen.app().payment())
{
    connect(&cart(), &Cart::placementChanged, this, [this] {
        showUnresolvedAttempt();
        emit changed();
    });
    connect(this, &Portrait::changed, this, &Portrait::publish);
}

Portrait::~Portrait()
{
    m_payment.end();
}

void Portrait::publish()
{
    if (!m_figuresRead)
        return;
    const std::optional<double> cash = showCash() ? NumberText::tryParseDouble(m_cashText) : std::nullopt;
    m_payment.show({m_subtotal, m_totalTax, m_discountAmount, m_total, cash, m_change});
}

Cart &Portrait::cart() const
{
    return m_screen.app().cart();
}

bool Portrait::placing() const
{
    return cart().isPlacing();
}

bool Portrait::unresolved() const
{
    return cart().isUnresolved();
}

bool Portrait::locked() const
{
    return cart().isLocked();
}

QString Portrait::unresolvedText()
{
    return tr("No answer from the backend: the order may not have been placed");
}

void Portrait::setText(QString &field, const QString &text)
{
    // An equal text emits nothing, so a view that writes back the value it was just given causes
    // no further round. While locked, the field keeps its old text.
    if (field == text || locked())
        return;
    field = text;
    emit changed();
}

// --- opening and loads ------------------------------------------------------

void Portrait::open()
{
    Tasks::detach(opening(), QStringLiteral("payment form opening"));
}

QCoro::Task<> Portrait::opening()
{
    QPointer<Portrait> self(this);
    m_discountText = QStringLiteral("0");
    auto customers = logged(getCustData(), QStringLiteral("customer list"));
    auto drivers = logged(getDeliveryData(), QStringLiteral("driver list"));
    auto cart = logged(getCartProduct(), QStringLiteral("cart totals"));
    auto first = logged(recompute(QStringLiteral("0")), QStringLiteral("recompute"));
    m_cardAmount = 0;
    emit changed();
    co_await std::move(customers);
    co_await std::move(drivers);
    co_await std::move(cart);
    co_await std::move(first);
    if (self)
        showUnresolvedAttempt();
}

void Portrait::showUnresolvedAttempt()
{
    const std::optional<OrderAttempt> &attempt = cart().unresolvedAttempt();
    if (!attempt || cart().isPlacing())
        return;
    const PaymentDetails &p = attempt->payment;
    if (const int type = PaymentWords::payTypeOf(p.payType); type != 0)
        m_paymentType = PaymentType(type);
    if (const int type = PaymentWords::orderTypeOf(p.orderType); type != 0)
        m_orderType = OrderType(type);
    m_cardType = PaymentWords::cardTypeOf(p.cardType);
    m_discountType = PaymentWords::discountTypeOf(p.discountType);
    if (NumberText::tryParseDouble(m_discountText) != p.discount)
        m_discountText = NumberText::shortest(p.discount);
    m_cashText = p.cashAmount;
    m_cardNumberText = p.cardNumber;
    m_cardAmount = NumberText::tryParseDouble(p.cardAmount).value_or(0.0);
    m_cardAmountText = takesCard() ? p.cardAmount : QString();
    m_subtotal = p.subtotal;
    m_total = p.total.value_or(m_total);
    m_totalTax = p.totalTax.value_or(m_totalTax);
    m_discountAmount = p.discountedAmount.value_or(0.0);
    const double cash = NumberText::tryParseDouble(m_cashText).value_or(0.0);
    m_change = paidIn(PaymentType::Cash) ? changeFor(cash, m_total) : 0.0;
    m_cardNumberMissing = false;
    emit changed();
}

QCoro::Task<> Portrait::getCustData()
{
    // The form is a child of its screen and is destroyed with it, possibly during the wait. The
    // QPointer then reads null and the coroutine ends without touching a member; the other loads
    // follow the same pattern.
    QPointer<Portrait> self(this);
    const QList<Customer> customers = co_await CustomerModel::getCustomer();
    if (!self)
        co_return;
    m_customers = customers;
    emit changed();
}

QCoro::Task<> Portrait::getDeliveryData()
{
    QPointer<Portrait> self(this);
    const QList<Driver> drivers = co_await DeliveryCompanyModel::getDeriver();
    if (!self)
        co_return;
    m_drivers = drivers;
    emit changed();
}

QCoro::Task<> Portrait::getCartProduct()
{
    QPointer<Portrait> self(this);
    const QList<CartProduct> cart = co_await DatabaseHelper::instance().queryCart();
    if (!self)
        co_return;
    const double subtotal = TaxManagement::getSubTotal(cart);
    const double total = TaxManagement::getTotal(cart);
    const double totalTax = TaxManagement::getTotalTax(cart);
    m_subtotal = subtotal;
    m_total = total;
    m_totalTax = totalTax;
    m_figuresRead = true;
    emit changed();
}

// --- recompute and choices --------------------------------------------------

void Portrait::manageTotalData(const QString &discountText)
{
    Tasks::detach(recompute(discountText), QStringLiteral("recompute"));
}

bool Portrait::discountAccepted(double value, DiscountType type, double subtotal)
{
    // Both ends of a range are accepted. With a subtotal of 40, an amount of 40 passes and 40.5 is
    // refused, while 40.5 as a percentage passes. A refusal shows its toast here, so callers
    // simply stop.
    if (type == DiscountType::Percentage) {
        if (value >= 0 && value <= 100)
            return true;
        MyToast::show(tr("The discount must be between 0 and 100 %"));
        return false;
    }
    if (value >= 0 && value <= subtotal)
        return true;
    MyToast::show(tr("The discount must be between 0 and the subtotal"));
    return false;
}

QCoro::Task<> Portrait::recompute(QString discountText)
{
    QPointer<Portrait> self(this);
    if (locked())
        co_return;
    const double value = NumberText::tryParseDouble(discountText).value_or(0.0);
    const QList<CartProduct> cart = co_await DatabaseHelper::instance().queryCart();
    if (!self || locked())
        co_return;
    // A refused discount leaves the figures as they were.
    if (!discountAccepted(value, m_discountType, TaxManagement::getSubTotal(cart)))
        co_return;
    const int type = int(m_discountType);
    const double total = TaxManagement::getTotalWithDiscount(cart, value, type);
    const double totalTax = TaxManagement::getTotalTaxWithDiscount(cart, value, type);
    const double discount = TaxManagement::getDiscount(cart, value, type);
    m_total = total;
    m_cashText = NumberText::twoDecimals(total);
    m_totalTax = totalTax;
    m_discountAmount = discount;
    const double cash = NumberText::parseDouble(m_cashText);
    m_change = changeFor(cash, total);
    m_figuresRead = true;
    emit changed();
}

void Portrait::changeDis(int index)
{
    if (locked())
        return;
    // Only the kind of discount changes here; the figures follow with the next recompute().
    m_discountType = DiscountType(index);
    emit changed();
}

void Portrait::changeCard(int index)
{
    if (locked())
        return;
    m_cardType = index;
    emit changed();
}

void Portrait::changeDelivery(int id)
{
    if (locked())
        return;
    m_deliveryCompanyId = id;
    emit changed();
}

void Portrait::choosePaymentType(int type)
{
    if (locked())
        return;
    m_paymentType = PaymentType(type);
    switch (m_paymentType) {
    case PaymentType::Card:
        m_change = 0;
        // The whole total goes on the card, so 26.5 is shown as "26.5".
        m_cardAmountText = NumberText::shortest(m_total);
        break;
    case PaymentType::CashAndCard:
        // Cash above the total is cut down to it, which leaves "0.0" for the card. Cash at or
        // below the total keeps both texts; the split is then worked out in confirmCash(). A text
        // that is no number changes nothing but the payment type.
        if (const auto cash = NumberText::tryParseDouble(m_cashText)) {
            if (*cash > m_total) {
                m_cashText = NumberText::shortest(m_total);
                m_cardAmountText = NumberText::shortest(m_total - NumberText::parseDouble(m_cashText));
            }
            m_change = 0;
        }
        break;
    case PaymentType::DeliveryCompany:
        m_change = 0;
        // The card number is optional for a delivery company payment: a
        // warning left from a card payment does not apply here.
        m_cardNumberMissing = false;
        // The companies are asked for at each choice of this type; a list loaded earlier stays in
        // use until the new answer is there.
        loadDeliveryCompanies();
        break;
    case PaymentType::Cash:
        break;
    }
    emit changed();
}

void Portrait::chooseOrderType(int type)
{
    if (locked())
        return;
    m_orderType = OrderType(type);
    emit changed();
}

void Portrait::confirmCash(const QString &text)
{
    if (locked())
        return;
    m_cashText = text;
    const auto cash = NumberText::tryParseDouble(text);
    if (!cash) {
        emit changed();
        return;
    }
    if (paidIn(PaymentType::Cash)) {
        if (*cash >= m_total)
            m_change = changeFor(*cash, m_total);
        else
            m_cashText = NumberText::shortest(m_total);
    } else if (paidIn(PaymentType::CashAndCard)) {
        if (*cash > m_total)
            m_cashText = NumberText::shortest(m_total);
        m_cardAmountText = NumberText::shortest(m_total - NumberText::parseDouble(m_cashText));
    }
    emit changed();
}

// --- delivery companies -----------------------------------------------------

void Portrait::loadDeliveryCompanies()
{
    Tasks::detach(deliveryCompanies(), QStringLiteral("delivery companies"));
}

QCoro::Task<> Portrait::deliveryCompanies()
{
    QPointer<Portrait> self(this);
    QList<DeliveryCompany> companies;
    bool failed = false;
    try {
        companies = co_await DeliveryCompanyModel::getDeliveryCompany();
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "delivery companies failed:" << describeError(std::current_exception());
        // The failure is only noted, so that the one check below for a closed form covers both
        // results before any member is written.
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        // Companies from an earlier load and the chosen id are kept when a new load fails.
        m_companiesState = QStringLiteral("error");
    } else {
        m_companies = companies;
        m_companiesState = companies.isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
        // An id of 0 stands for no choice yet, and the first company is then taken. A later load
        // keeps an id that is already set.
        if (m_deliveryCompanyId == 0 && !companies.isEmpty())
            m_deliveryCompanyId = companies.first().id;
    }
    emit changed();
}

QVariantList Portrait::companies() const
{
    QVariantList list;
    for (const DeliveryCompany &company : m_companies)
        list.append(QVariantMap{{QStringLiteral("id"), company.id}, {QStringLiteral("name"), company.name}});
    return list;
}

// --- customer and driver section ----------------------------------------------

std::optional<Customer> Portrait::matchedCustomer() const
{
    // The whole number must match exactly, and the first of several customers with the same number
    // wins. The search runs at each read, so title, subtitle and button text follow both the typed
    // number and a newly loaded list.
    for (const Customer &customer : m_customers)
        if (customer.mobileNo == m_contactText)
            return customer;
    return std::nullopt;
}

std::optional<Driver> Portrait::matchedDriver() const
{
    // Same rule as for customers: exact match, first one wins.
    for (const Driver &driver : m_drivers)
        if (driver.mobileNo == m_driverText)
            return driver;
    return std::nullopt;
}

QString Portrait::customerTitle() const
{
    const auto customer = matchedCustomer();
    return customer ? tr("Name: %1").arg(customer->name) : QString();
}

QString Portrait::customerSubtitle() const
{
    const auto customer = matchedCustomer();
    // Both values go into a single arg() call, which replaces them in one pass, so a "%2" inside
    // an address is not taken for a place marker.
    return customer ? tr("Address: %1\n Landmark: %2").arg(customer->address, customer->landmark) : QString();
}

QString Portrait::customerButtonText() const
{
    return customerFound() ? tr("Update Customer") : tr("Add Customer");
}

QString Portrait::driverTitle() const
{
    const auto driver = matchedDriver();
    return driver ? tr("Name: %1").arg(driver->name) : QString();
}

QString Portrait::driverButtonText() const
{
    return driverFound() ? tr("Update Delivery") : tr("Add Delivery");
}

void Portrait::openCustomer()
{
    MyApp &app = m_screen.app();
    // A match opens the screen filled from the stored record; without one, just the typed number
    // is carried over.
    if (const auto customer = matchedCustomer())
        m_screen.stack().push(
            new CreateCustomer(app, customer->mobileNo, customer->name, customer->address, customer->landmark));
    else
        m_screen.stack().push(new CreateCustomer(app, m_contactText, QString(), QString(), QString()));
}

void Portrait::openDriver()
{
    const auto driver = matchedDriver();
    // The typed number can be passed in both cases, since a matched driver has exactly this
    // number.
    m_screen.stack().push(new CreateDriver(m_screen.app(), m_driverText, driver ? driver->name : QString()));
}

// --- texts ----------------------------------------------------------------------

QString Portrait::payButtonText() const
{
    //: The pay button; %1 is the amount due with its currency, as "26.50 AED".
    return tr("Validate And Pay %1").arg(BidiText::leftToRight(amount(m_total)));
}

QString Portrait::amountDueText() const
{
    return amount(m_total);
}

QString Portrait::subtotalText() const
{
    // The subtotal is not rounded as the other amounts are: 26.5 gives "26.5 AED" here, where
    // amount() gives "26.50 AED".
    return NumberText::shortest(m_subtotal) + QStringLiteral(" AED");
}

QString Portrait::discountLineText() const
{
    // Shows the discount as entered, not the sum computed from it: an entry of 10 reads "10%" or
    // "10AED".
    return m_discountText + (m_discountType == DiscountType::Amount ? QStringLiteral("AED") : QStringLiteral("%"));
}

QString Portrait::totalTaxText() const
{
    return amount(m_totalTax);
}

QString Portrait::changeText() const
{
    return amount(m_change);
}

QStringList Portrait::discountKinds()
{
    //: Kinds of discount: a percentage of the total, or an amount in dirhams.
    return {tr("Discount %"), tr("Discount AED")};
}

QStringList Portrait::cardTypes()
{
    return {QStringLiteral("Master"), QStringLiteral("Visa")};
}

// --- Validate And Pay -------------------------------------------------------------

void Portrait::validateAndPay()
{
    if (locked())
        return;
    Tasks::detach(pay(), QStringLiteral("Validate And Pay"));
}

QCoro::Task<> Portrait::pay()
{
    if (locked())
        co_return;
    const QString payWord = PaymentWords::payType(int(m_paymentType));
    const QString cardWord = PaymentWords::cardType(m_cardType);
    const QString discountWord = PaymentWords::discountType(m_discountType);

    // Adjustments by payment type.
    switch (m_paymentType) {
    case PaymentType::Cash: {
        const auto cash = NumberText::tryParseDouble(m_cashText);
        if (!cash)
            co_return;
        if (*cash < m_total) {
            m_cashText = NumberText::shortest(m_total);
            emit changed();
        }
        break;
    }
    case PaymentType::Card:
        m_cardNumberMissing = m_cardNumberText.isEmpty();
        emit changed();
        break;
    case PaymentType::CashAndCard: {
        const auto cash = NumberText::tryParseDouble(m_cashText);
        if (!cash)
            co_return;
        m_cardAmount = m_total - *cash;
        emit changed();
        m_cardNumberMissing = m_cardNumberText.isEmpty();
        emit changed();
        break;
    }
    case PaymentType::DeliveryCompany:
        // The card number is optional here; a flag left by a card payment
        // never keeps the order from being placed.
        if (m_cardNumberMissing) {
            m_cardNumberMissing = false;
            emit changed();
        }
        break;
    }
    if (takesCard() && m_cardNumberMissing)
        co_return;

    const double cardAmount = paidIn(PaymentType::Card) ? m_total : m_cardAmount;
    const auto discount = NumberText::tryParseDouble(m_discountText);
    if (!discount || !discountAccepted(*discount, m_discountType, m_subtotal))
        co_return;

    QString companyName;
    if (paidIn(PaymentType::DeliveryCompany))
        for (const DeliveryCompany &company : std::as_const(m_companies))
            if (company.id == m_deliveryCompanyId)
                companyName = company.name;
    const PaymentDetails payment{NumberText::shortest(cardAmount),
                                 m_cardNumberText,
                                 cardWord,
                                 m_cashText,
                                 *discount,
                                 m_discountAmount,
                                 discountWord,
                                 payWord,
                                 m_subtotal,
                                 m_total,
                                 m_totalTax,
                                 PaymentWords::orderType(m_orderType),
                                 companyName};
    QPointer<Portrait> self(this);
    try {
        const PlacementOutcome outcome = co_await cart().place(payment);
        if (self)
            showOutcome(outcome);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "order placement failed:" << describeError(std::current_exception());
    }
}

void Portrait::retryOrder()
{
    // Both conditions are needed: an order whose outcome is unknown, and no attempt still running.
    if (!placing() && unresolved())
        Tasks::detach(retry(), QStringLiteral("Retry"));
}

void Portrait::queueOrder()
{
    if (!placing() && unresolved())
        Tasks::detach(queue(), QStringLiteral("Queue Order"));
}

QCoro::Task<> Portrait::retry()
{
    QPointer<Portrait> self(this);
    try {
        // No payment details are passed, so the form's fields have no part in the repeated
        // attempt.
        const PlacementOutcome outcome = co_await cart().retry();
        if (self)
            showOutcome(outcome);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "order sent again, failed:" << describeError(std::current_exception());
    }
}

QCoro::Task<> Portrait::queue()
{
    QPointer<Portrait> self(this);
    try {
        // The result is treated as after pay(): if it is anything but Unknown, the form gives way
        // to the result screen.
        const PlacementOutcome outcome = co_await cart().queueUnresolved();
        if (self)
            showOutcome(outcome);
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "order not queued:" << describeError(std::current_exception());
    }
}

void Portrait::showOutcome(PlacementOutcome outcome)
{
    if (outcome == PlacementOutcome::Unknown)
        return; // the form says so and offers "Retry" and "Queue Order"
    MyApp &app = m_screen.app();
    ScreenStack &stack = app.stack();
    // The page is replaced only while the checkout screen is on top; otherwise the result would
    // take the place of a screen opened since. The flag is true for Placed alone, so any other
    // known outcome passes false.
    if (stack.top() == &m_screen)
        stack.replace(new ResponsePage(app, outcome == PlacementOutcome::Placed));
}

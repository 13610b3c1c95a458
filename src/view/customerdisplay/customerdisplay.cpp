#include "customerdisplay.h"
#include "app/language.h"
#include "model/cart/cart.h"
#include "model/cart/paymentprogress.h"
#include "model/cart/taxmanagement.h"
#include "model/orders/placements.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"
#include "utils/errors.h"
#include "utils/log.h"
#include "utils/numbertext.h"
#include "utils/tasks.h"

#include <QPointer>

namespace {

// The display's texts, translated in the display's language.
struct Label
{
    const char *key;
    const char *text;
};
const Label kLabels[] = {
    //: Customer display, while nobody is served, under the outlet's name.
    {"welcome", QT_TRANSLATE_NOOP("CustomerDisplay", "Welcome")},
    {"subtotal", QT_TRANSLATE_NOOP("CustomerDisplay", "Subtotal")},
    {"vat", QT_TRANSLATE_NOOP("CustomerDisplay", "VAT")},
    {"discount", QT_TRANSLATE_NOOP("CustomerDisplay", "Discount")},
    {"total", QT_TRANSLATE_NOOP("CustomerDisplay", "Total")},
    //: Customer display, during payment: the amount the customer pays.
    {"amountDue", QT_TRANSLATE_NOOP("CustomerDisplay", "Amount due")},
    //: Customer display, during payment: the cash the customer gave.
    {"cash", QT_TRANSLATE_NOOP("CustomerDisplay", "Cash given")},
    //: Customer display, during payment: the change handed back.
    {"change", QT_TRANSLATE_NOOP("CustomerDisplay", "Change")},
    //: Customer display: a line's quantity (%1), as "2 ×".
    {"quantity", QT_TRANSLATE_NOOP("CustomerDisplay", "%1 ×")},
    //: Customer display, for a few seconds after the order is placed.
    {"thankYou", QT_TRANSLATE_NOOP("CustomerDisplay", "Thank you!")},
};

// Amounts in the form of the cashier's screen.
QString amount(double value)
{
    return NumberText::twoDecimals(value) + QStringLiteral(" AED");
}

} // namespace

CustomerDisplay::CustomerDisplay(const Cart &cart, const PaymentProgress &payment, const QString &language,
                                 QObject *parent)
    : QObject(parent)
    , m_cart(cart)
    , m_payment(payment)
    , m_catalogue(std::make_unique<TextCatalogue>(language))
    , m_lines(new CustomerLineModel(this))
    , m_rightToLeft(m_catalogue->direction() == Qt::RightToLeft)
{
    for (const Label &label : kLabels)
        m_labels.insert(QString::fromLatin1(label.key), m_catalogue->translate("CustomerDisplay", label.text));
    m_follow.setSingleShot(true);
    m_follow.setInterval(kFollowAfter);
    m_thanks.setSingleShot(true);
    m_thanks.setInterval(kThankYouFor);
    connect(&m_follow, &QTimer::timeout, this, &CustomerDisplay::follow);
    connect(&m_thanks, &QTimer::timeout, this, &CustomerDisplay::follow);
    // Many changes in a row (a tap changes a line and the totals) are
    // followed once.
    const auto later = [this] {
        if (!m_follow.isActive())
            m_follow.start();
    };
    connect(&cart, &Cart::linesChanged, this, later);
    connect(&payment, &PaymentProgress::changed, this, later);
    connect(Placements::instance(), &Placements::placed, this, &CustomerDisplay::thank);
    readOutlet();
    follow();
}

CustomerDisplay::~CustomerDisplay() = default;

void CustomerDisplay::thank()
{
    m_placedLines = m_cart.lines();
    m_thanks.start();
    m_follow.stop();
    follow();
}

void CustomerDisplay::follow()
{
    const QList<CartProduct> &lines = m_cart.lines();
    // The thank-you stays its time, unless the next sale starts (the
    // payment screen may still be closing, the cart being emptied).
    const bool thanking = m_thanks.isActive() && (lines.isEmpty() || lines == m_placedLines);
    Phase phase = Phase::Welcome;
    if (thanking)
        phase = Phase::ThankYou;
    else if (m_payment.isActive())
        phase = Phase::Payment;
    else if (!lines.isEmpty())
        phase = Phase::Sale;
    if (!thanking)
        m_thanks.stop();

    m_lines->setLines(phase == Phase::Sale || phase == Phase::Payment ? lines : QList<CartProduct>());
    m_cashText.clear();
    m_changeText.clear();
    if (phase == Phase::Payment) {
        const PaymentProgress::Figures &figures = m_payment.figures();
        setFigures(figures.subtotal, figures.vat, figures.discount, figures.total);
        if (figures.cash) {
            m_cashText = amount(*figures.cash);
            m_changeText = amount(figures.change);
        }
    } else if (phase == Phase::Sale) {
        try {
            setFigures(TaxManagement::getSubTotal(lines), TaxManagement::getTotalTax(lines), 0,
                       TaxManagement::getTotal(lines));
        } catch (const FormatError &e) {
            // The figures keep their last texts; the lines are still shown.
            qCWarning(lcTarvik).noquote() << "customer display totals:" << e.message() << e.source();
        }
    }
    if (phase == Phase::Welcome && m_phase != Phase::Welcome)
        readOutlet(); // the outlet may have changed meanwhile
    m_phase = phase;
    emit changed();
}

void CustomerDisplay::setFigures(double subtotal, double vat, double discount, double total)
{
    m_subtotalText = amount(subtotal);
    m_vatText = amount(vat);
    m_discountText = amount(discount);
    m_totalText = amount(total);
}

void CustomerDisplay::readOutlet()
{
    Tasks::detach(loadOutlet(), QStringLiteral("customer display: the outlet's name"));
}

QCoro::Task<> CustomerDisplay::loadOutlet()
{
    QPointer<CustomerDisplay> self(this);
    const QString name = co_await OfflineData::getOfflineData(PrefKey::outletName);
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    const QString logo = co_await OfflineData::getOfflineData(PrefKey::logo);
    if (!self)
        co_return;
    m_outletName = name;
    m_logo = logo.isEmpty() ? QUrl() : QUrl(Url::api() + url + logo);
    emit changed();
}

#include "cartpanel.h"
#include "app/myapp.h"
#include "app/mytoast.h"
#include "model/cart/cart.h"
#include "model/cart/taxmanagement.h"
#include "utils/errors.h"
#include "utils/biditext.h"
#include "utils/log.h"
#include "utils/numbertext.h"
#include "view/checkout/proceedorder.h"

namespace {

QString amount(const QList<CartProduct> &lines, double (*figure)(const QList<CartProduct> &))
{
    return lines.isEmpty() ? QStringLiteral(" 0 ") : NumberText::twoDecimals(figure(lines));
}

} // namespace

CartPanel::CartPanel(MyApp &app, const Cart &cart, RemoveOperation remove, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_cart(cart)
    , m_remove(std::move(remove))
{
    connect(&cart, &Cart::linesChanged, this, &CartPanel::update);
    // The cart may already hold lines, for which no signal will come.
    update();
}

QString CartPanel::subTotalCurrency()
{
    //: The currency after the subtotal's amount: in English directly after the
    //: digits ("12.50AED"); a translation may begin with a blank ("12.50 AED").
    return tr("AED");
}

QString CartPanel::subTotalTextOf(const QList<CartProduct> &lines)
{
    //: %1 is the amount followed directly by its currency, as "12.50AED".
    return tr("SubTotal: %1")
        .arg(BidiText::leftToRight(amount(lines, &TaxManagement::getSubTotal) + subTotalCurrency()));
}

QString CartPanel::totalTextOf(const QList<CartProduct> &lines)
{
    //: %1 is the amount with its currency, as "12.50 AED".
    return tr("Total: %1").arg(BidiText::leftToRight(amount(lines, &TaxManagement::getTotal) + QStringLiteral(" AED")));
}

void CartPanel::update()
{
    const QList<CartProduct> &lines = m_cart.lines();
    try {
        // Both texts are finished before either is stored, so if the second throws, the stored
        // pair still belongs to the same earlier lines.
        QString subTotal = subTotalTextOf(lines);
        QString total = totalTextOf(lines);
        m_subTotalText = std::move(subTotal);
        m_totalText = std::move(total);
    } catch (const FormatError &e) {
        // The amounts keep their last texts; the lines are still shown.
        qCWarning(lcTarvik).noquote() << "cart totals:" << e.message() << e.source();
    }
    // Set outside the try block: the flag follows the cart even when a price could not be read.
    m_empty = lines.isEmpty();
    emit textsChanged();
}

void CartPanel::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit openChanged();
}

void CartPanel::removeLine(int row)
{
    // The row comes from the view and must be checked before at().
    if (row < 0 || row >= m_cart.lines().size())
        return;
    m_remove(m_cart.lines().at(row));
}

void CartPanel::placeOrder()
{
    setOpen(false);
    if (m_cart.lines().isEmpty()) {
        MyToast::plain(tr("Please select atleast 1 product"));
        return;
    }
    m_app.stack().push(new ProceedOrder(m_app));
}

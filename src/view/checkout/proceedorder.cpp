#include "proceedorder.h"
#include "app/myapp.h"
#include "model/cart/cart.h"
#include "utils/errors.h"
#include "utils/log.h"
#include "utils/tasks.h"
#include "view/pos/pospage.h"

#include <QPointer>

ProceedOrder::ProceedOrder(MyApp &app)
    : Screen(app)
    , m_form(new Portrait(*this))
    , m_menu(new AppMenu(app, this))
{
}

void ProceedOrder::start()
{
    m_form->open();
}

bool ProceedOrder::back()
{
    goBack();
    return true;
}

void ProceedOrder::goBack()
{
    if (app().cart().isPlacing())
        return;
    showSelling();
}

void ProceedOrder::showSelling()
{
    stack().clearAndShow(new POSPage(app()));
}

void ProceedOrder::cancel()
{
    if (!app().cart().isLocked())
        Tasks::detach(runCancel(), QStringLiteral("cancel"));
}

QCoro::Task<> ProceedOrder::runCancel()
{
    QPointer<ProceedOrder> self(this);
    Cart &cart = app().cart();
    // Tested here as well as in cancel, because runCancel is public and can be called directly.
    if (cart.isLocked())
        co_return;
    co_await cart.emptyCart();
    // Emptying the cart may outlast this screen, and goBack must not run on a deleted object.
    if (self)
        goBack();
}

void ProceedOrder::notPlaced()
{
    const Cart &cart = app().cart();
    if (!cart.isPlacing() && cart.isUnresolved())
        setConfirmingNotPlaced(true);
}

void ProceedOrder::sellAgain()
{
    if (!m_confirmingNotPlaced)
        return;
    setConfirmingNotPlaced(false);
    Tasks::detach(runSellAgain(), QStringLiteral("Not placed: sell again"));
}

QCoro::Task<> ProceedOrder::runSellAgain()
{
    Cart &cart = app().cart();
    if (cart.isPlacing() || !cart.isUnresolved())
        co_return;
    // The form keeps the order's payment details: paid again unchanged, the
    // order carries its key again.
    try {
        co_await cart.sellAgain();
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "the order without an answer stays:"
                                      << describeError(std::current_exception());
    }
}

void ProceedOrder::stay()
{
    setConfirmingNotPlaced(false);
}

void ProceedOrder::setConfirmingNotPlaced(bool confirming)
{
    if (m_confirmingNotPlaced == confirming)
        return;
    m_confirmingNotPlaced = confirming;
    emit confirmingNotPlacedChanged();
}

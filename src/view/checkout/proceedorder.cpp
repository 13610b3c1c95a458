#include "proceedorder.h"
#include "app/myapp.h"
#include "model/cart/cart.h"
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
    const Cart &cart = app().cart();
    if (cart.isPlacing())
        return;
    if (cart.isUnresolved()) {
        setConfirmingLeave(true);
        return;
    }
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
    if (cart.isLocked())
        co_return;
    co_await cart.emptyCart();
    if (self)
        goBack();
}

void ProceedOrder::leaveUnresolved()
{
    if (!m_confirmingLeave)
        return;
    setConfirmingLeave(false);
    app().cart().abandonUnresolved();
    showSelling();
}

void ProceedOrder::stay()
{
    setConfirmingLeave(false);
}

void ProceedOrder::setConfirmingLeave(bool confirming)
{
    if (m_confirmingLeave == confirming)
        return;
    m_confirmingLeave = confirming;
    emit confirmingLeaveChanged();
}

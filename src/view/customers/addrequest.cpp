/*
 * Runs a form's add request between setting and clearing its busy mark, and brings up the payment
 * screen after a success.
 */
#include "addrequest.h"
#include "app/screen.h"
#include "app/screenstack.h"
#include "view/checkout/proceedorder.h"

#include <QPointer>

namespace AddRequest {

QCoro::Task<> run(Screen &form, std::function<void(bool)> setBusy, std::function<QCoro::Task<bool>()> request)
{
    QPointer<Screen> self(&form);
    MyApp &app = form.app();
    setBusy(true);
    bool added = false;
    try {
        added = co_await request();
    } catch (...) {
        if (self)
            setBusy(false);
        throw;
    }
    // setBusy may capture the form, as both callers' lambdas do, so it must not be called once the
    // form is gone.
    if (!self)
        co_return;
    setBusy(false);
    if (added && self->stack().top() == self.data())
        self->stack().replace(new ProceedOrder(app));
}

} // namespace AddRequest

#include "proceedorder.h"
#include "app/myapp.h"
#include "database/databasehelper.h"
#include "utils/tasks.h"
#include "view/pos/pospage.h"

#include <QPointer>

ProceedOrder::ProceedOrder(MyApp &app)
    : Screen(app), m_form(new Portrait(*this)), m_menu(new AppMenu(app, this))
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
    stack().clearAndShow(new POSPage(app()));
}

void ProceedOrder::cancel()
{
    Tasks::detach(runCancel(), QStringLiteral("cancel"));
}

QCoro::Task<> ProceedOrder::runCancel()
{
    QPointer<ProceedOrder> self(this);
    co_await DatabaseHelper::instance().truncateCart();
    if (self)
        goBack();
}

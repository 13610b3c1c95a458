#include "responsepage.h"
#include "app/screenstack.h"
#include "view/pos/pospage.h"

ResponsePage::ResponsePage(MyApp &app, bool success)
    : Screen(app)
    , m_success(success)
    , m_menu(new AppMenu(app, this))
{
}

void ResponsePage::continueSelling()
{
    stack().clearAndShow(new POSPage(app()));
}

void ResponsePage::tryAgain()
{
    stack().close();
}

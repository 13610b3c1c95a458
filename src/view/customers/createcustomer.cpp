#include "createcustomer.h"
#include "app/screenstack.h"
#include "model/customermodel.h"
#include "utils/tasks.h"
#include "view/checkout/proceedorder.h"

#include <QPointer>

CreateCustomer::CreateCustomer(MyApp &app, QString mobileNo, QString name, QString address, QString landmark)
    : Screen(app), m_mobileNo(std::move(mobileNo)), m_name(std::move(name)), m_address(std::move(address)),
      m_landmark(std::move(landmark)), m_menu(new AppMenu(app, this))
{
}

void CreateCustomer::add()
{
    if (!m_busy)
        Tasks::detach(runAdd(), QStringLiteral("Add customer"));
}

QCoro::Task<> CreateCustomer::runAdd()
{
    QPointer<CreateCustomer> self(this);
    MyApp &app = this->app();
    m_busy = true;
    emit changed();
    bool added = false;
    try {
        added = co_await CustomerModel::addCustomer(m_address, m_landmark, m_mobileNo, m_name);
    } catch (...) {
        if (self) {
            m_busy = false;
            emit changed();
        }
        throw;
    }
    if (!self)
        co_return;
    m_busy = false;
    emit changed();
    if (added && stack().top() == this)
        stack().replace(new ProceedOrder(app));
}

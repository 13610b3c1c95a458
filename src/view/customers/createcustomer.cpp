#include "createcustomer.h"
#include "addrequest.h"
#include "model/customers/customermodel.h"
#include "utils/tasks.h"

CreateCustomer::CreateCustomer(MyApp &app, QString mobileNo, QString name, QString address, QString landmark)
    : Screen(app)
    , m_mobileNo(std::move(mobileNo))
    , m_name(std::move(name))
    , m_address(std::move(address))
    , m_landmark(std::move(landmark))
    , m_menu(new AppMenu(app, this))
{
}

void CreateCustomer::add()
{
    if (!m_busy)
        Tasks::detach(runAdd(), QStringLiteral("Add customer"));
}

QCoro::Task<> CreateCustomer::runAdd()
{
    const auto setBusy = [this](bool busy) {
        m_busy = busy;
        emit changed();
    };
    // The fields are all QStrings and go in a different order than in the constructor, so a
    // swapped pair is easy to miss.
    const auto request = [this] { return CustomerModel::addCustomer(m_address, m_landmark, m_mobileNo, m_name); };
    co_await AddRequest::run(*this, setBusy, request);
}

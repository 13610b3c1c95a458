#include "createdriver.h"
#include "addrequest.h"
#include "model/customers/deliverycompanymodel.h"
#include "utils/tasks.h"

#include <QPointer>

CreateDriver::CreateDriver(MyApp &app, QString mobileNo, QString name)
    : Screen(app)
    , m_mobileNo(std::move(mobileNo))
    , m_name(std::move(name))
    , m_menu(new AppMenu(app, this))
{
}

void CreateDriver::start()
{
    Tasks::detach(loadCompanies(), QStringLiteral("delivery companies"));
}

QCoro::Task<> CreateDriver::loadCompanies()
{
    QPointer<CreateDriver> self(this);
    // A failed request keeps "Please Wait" (the error is logged by the caller).
    const QList<DeliveryCompany> companies = co_await DeliveryCompanyModel::getDeliveryCompany();
    // The answer stays in a local until here, since the form may have been closed during the wait.
    if (!self)
        co_return;
    m_companies = companies;
    m_companiesState = companies.isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
    emit changed();
}

QVariantList CreateDriver::companyItems() const
{
    QVariantList items;
    for (const DeliveryCompany &company : m_companies)
        items.append(QVariantMap{{QStringLiteral("value"), company.id}, {QStringLiteral("label"), company.name}});
    return items;
}

int CreateDriver::companyId() const
{
    // 0 stands for no choice yet. With companies 7 and 9 the result is 7 until chooseCompany(9);
    // with an empty list it is 0.
    if (m_chosen == 0 && !m_companies.isEmpty())
        return int(m_companies.first().id);
    return int(m_chosen);
}

void CreateDriver::chooseCompany(int id)
{
    m_chosen = id;
    emit changed();
}

void CreateDriver::add()
{
    if (!m_busy)
        Tasks::detach(runAdd(), QStringLiteral("Add driver"));
}

QCoro::Task<> CreateDriver::runAdd()
{
    const auto setBusy = [this](bool busy) {
        m_busy = busy;
        emit changed();
    };
    const auto request = [this] { return DeliveryCompanyModel::addDriver(companyId(), m_mobileNo, m_name); };
    co_await AddRequest::run(*this, setBusy, request);
}

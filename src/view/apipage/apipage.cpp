/*
 * Sends the typed code to the directory service, stores the name and url it answers together with
 * the code, and opens the outlet page. validateKey() runs this detached, so the page may be gone
 * before the reply arrives. A thrown error ends in a log line and a toast.
 */
#include "apipage.h"
#include "directoryanswer.h"
#include "app/myapp.h"
#include "app/mytoast.h"
#include "networking/httpclient.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"
#include "utils/log.h"
#include "utils/tasks.h"
#include "view/outlet/outletpage.h"

#include <QPointer>

namespace {

} // namespace

ApiPage::ApiPage(MyApp &app)
    : Screen(app)
{
}

void ApiPage::setCompanyCode(const QString &code)
{
    if (m_companyCode == code)
        return;
    m_companyCode = code;
    emit companyCodeChanged();
}

void ApiPage::validateKey()
{
    Tasks::detach(doValidateKey(), QStringLiteral("company code verification"));
}

QCoro::Task<> ApiPage::doValidateKey()
{
    QPointer<ApiPage> self(this);
    // Fetched before the first wait, since app() cannot be called on a page that has gone.
    MyApp &app = this->app();
    const QString code = m_companyCode;
    try {
        FormFields form;
        form.append({QStringLiteral("key"), code});
        HttpClient client;
        const HttpResponse response = co_await client.postForm(Url::directory(), form);
        if (response.status != 200)
            co_return;
        // A field that is not text is a failure of the lookup.
        const DirectoryAnswer answer = DirectoryAnswer::decode(response.body);
        // The code as the cashier sees it now.
        const QString typed = self ? self->m_companyCode : code;
        // A missing value is no text: the store keeps the earlier one.
        const QVariant nameValue = answer.name ? QVariant(*answer.name) : QVariant();
        const QVariant urlValue = answer.url ? QVariant(*answer.url) : QVariant();
        co_await OfflineData::addOfflineData(PrefKey::name, nameValue);
        co_await OfflineData::addOfflineData(PrefKey::url, urlValue);
        co_await OfflineData::addOfflineData(PrefKey::key, typed);
        // The three values are stored even if the page has gone meanwhile; only opening the next
        // screen depends on it.
        if (self)
            app.stack().push(new OutletPage(app));
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "company code lookup failed:" << describeError(std::current_exception());
        MyToast::show(tr("Invalid key"));
    }
}

#include "openshiftpage.h"
#include "app/myapp.h"
#include "model/till/shifts.h"
#include "model/till/tillinput.h"
#include "model/till/tillrefusal.h"
#include "utils/cents.h"
#include "utils/notices.h"
#include "utils/tasks.h"

#include <QPointer>

OpenShiftPage::OpenShiftPage(MyApp &app)
    : Screen(app)
{
}

void OpenShiftPage::setFloatText(const QString &text)
{
    if (m_floatText == text)
        return;
    m_floatText = text;
    emit changed();
}

void OpenShiftPage::openShift()
{
    if (!m_busy)
        Tasks::detach(doOpen(), QStringLiteral("Open Shift"));
}

QCoro::Task<> OpenShiftPage::doOpen()
{
    QPointer<OpenShiftPage> self(this);
    m_busy = true;
    m_errorText.clear();
    emit changed();
    QString refused;
    std::optional<Shift> opened;
    try {
        opened = co_await Shifts::open(TillInput::amount(m_floatText, true));
    } catch (const TillRefusal &refusal) {
        refused = refusal.message();
    }
    if (!self)
        co_return;
    m_busy = false;
    m_errorText = refused;
    emit changed();
    if (!opened)
        co_return;
    Notices::post(
        tr("Shift %1 opened with a float of %2 AED").arg(opened->number).arg(Cents::text(opened->floatCents)));
    if (stack().top() == this)
        stack().close();
}

#include "tillmenu.h"
#include "cashmovepage.h"
#include "closeshiftpage.h"
#include "openshiftpage.h"
#include "xreportpage.h"
#include "app/myapp.h"
#include "model/till/shifts.h"
#include "model/till/tillstate.h"
#include "utils/log.h"
#include "utils/tasks.h"

#include <QPointer>
#include <utility>

TillMenu::TillMenu(MyApp &app, std::function<void()> closeMenu, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_closeMenu(std::move(closeMenu))
    , m_shiftText(describe(nullptr))
{
}

QString TillMenu::shiftText()
{
    watch();
    return m_shiftText;
}

bool TillMenu::shiftOpen()
{
    watch();
    return m_shiftOpen;
}

void TillMenu::watch()
{
    if (std::exchange(m_watching, true))
        return;
    connect(TillState::instance(), &TillState::changed, this, &TillMenu::readShift);
    readShift();
}

QString TillMenu::describe(const Shift *shift)
{
    if (!shift)
        return tr("No shift open");
    const QString since = shift->openedAt.toString(QStringLiteral("HH:mm"));
    return shift->openedBy.isEmpty() ? tr("Shift %1 since %2").arg(shift->number).arg(since)
                                     : tr("Shift %1 since %2, %3").arg(shift->number).arg(since, shift->openedBy);
}

void TillMenu::readShift()
{
    Tasks::detach(doReadShift(++m_generation), QStringLiteral("Reading the open shift"));
}

QCoro::Task<> TillMenu::doReadShift(quint64 generation)
{
    QPointer<TillMenu> self(this);
    const std::optional<Shift> shift = co_await Shifts::current();
    if (!self || generation != m_generation)
        co_return;
    m_shiftOpen = shift.has_value();
    m_shiftText = describe(shift ? &*shift : nullptr);
    emit shiftChanged();
}

QStringList TillMenu::labels()
{
    return {tr("Open Shift"), tr("Cash In"), tr("Cash Out"), tr("X Report"), tr("Close Shift")};
}

void TillMenu::choose(int entry)
{
    switch (entry) {
    case 0:
        return openShift();
    case 1:
        return cashIn();
    case 2:
        return cashOut();
    case 3:
        return xReport();
    case 4:
        return closeShift();
    default:
        return;
    }
}

void TillMenu::show(Screen *screen)
{
    if (m_closeMenu)
        m_closeMenu();
    m_app.stack().push(screen);
}

void TillMenu::openShift()
{
    show(new OpenShiftPage(m_app));
}

void TillMenu::cashIn()
{
    show(new CashMovePage(m_app, CashKind::In));
}

void TillMenu::cashOut()
{
    show(new CashMovePage(m_app, CashKind::Out));
}

void TillMenu::xReport()
{
    show(new XReportPage(m_app));
}

void TillMenu::closeShift()
{
    show(new CloseShiftPage(m_app));
}

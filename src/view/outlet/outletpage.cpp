#include "outletpage.h"
#include "app/myapp.h"
#include "model/outlet/outletmodel.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "utils/log.h"
#include "utils/tasks.h"
#include "view/login/loginpage.h"

#include <QPointer>

OutletPage::OutletPage(MyApp &app)
    : Screen(app)
{
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(250);
    connect(&m_resizeTimer, &QTimer::timeout, this, &OutletPage::refresh);
}

void OutletPage::start()
{
    refresh();
}

int OutletPage::columnCount(qreal width, qreal height)
{
    const bool landscape = width > height;
    // 800 by 600 gives 4 columns; 700 by 500 and 800 by 900 give 2.
    return width > 700 && landscape ? 4 : 2;
}

void OutletPage::refresh()
{
    Tasks::detach(load(), QStringLiteral("outlet list"));
}

void OutletPage::resized(qreal width, qreal height)
{
    const QSizeF size(width, height);
    if (size == m_size)
        return;
    // The first size reported starts no load, because start() already does.
    const bool first = m_size.isEmpty();
    m_size = size;
    // Restarting the timer puts the load off until 250 ms after the last change.
    if (!first)
        m_resizeTimer.start();
}

void OutletPage::choose(int row)
{
    if (row < 0 || row >= m_outlets.outlets().size())
        return;
    Tasks::detach(doChoose(m_outlets.outlets().at(row).id), QStringLiteral("outlet choice"));
}

void OutletPage::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

QCoro::Task<> OutletPage::load()
{
    QPointer<OutletPage> self(this);
    const int generation = ++m_generation;
    setState(State::Loading);
    QList<Outlets> outlets;
    bool failed = false;
    try {
        outlets = co_await OutletModel::getOutlet();
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "outlet list:" << describeError(std::current_exception());
        failed = true;
    }
    // A later load, or a closed screen, makes this answer stale.
    if (!self || generation != self->m_generation)
        co_return;
    const bool empty = outlets.isEmpty();
    m_outlets.setOutlets(std::move(outlets));
    // Failure is tested first, since a failed load leaves the list empty too.
    setState(failed ? State::Failed : empty ? State::Empty : State::Loaded);
}

// The id is taken by value so that the coroutine keeps its own copy across the await.
QCoro::Task<> OutletPage::doChoose(QString outletId)
{
    QPointer<OutletPage> self(this);
    MyApp &app = this->app();
    co_await OfflineData::addOfflineData(PrefKey::outlet, outletId);
    if (self)
        app.stack().push(new LoginPage(app));
}

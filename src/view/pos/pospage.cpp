#include "pospage.h"
#include "app/myapp.h"
#include "database/databasehelper.h"
#include "model/cart/cart.h"
#include "model/access/auth.h"
#include "model/catalogue/groupsmodel.h"
#include "model/outlet/offlinemodel.h"
#include "model/orders/ordermodel.h"
#include "model/orders/refusedorders.h"
#include "networking/connectionstate.h"
#include "networking/offlinedata.h"
#include "networking/prefkey.h"
#include "networking/url.h"
#include "utils/errors.h"
#include "utils/log.h"
#include "utils/numbertext.h"
#include "utils/tasks.h"
#include "view/orders/orderpage.h"
#include "view/refused/refusedorderspage.h"

#include <QPointer>

namespace {

const QString kReadingProducts = QStringLiteral("Reading the products");

// Awaits a task started earlier, writing its failure to the log.
template<typename T>
QCoro::Task<> logFailure(QCoro::Task<T> task, QString what)
{
    // Catches every exception, so a caller that awaits several of these in a row still reaches the
    // later ones when the first has failed.
    try {
        co_await task;
    } catch (...) {
        qCWarning(lcTarvik).noquote() << what << "failed:" << describeError(std::current_exception());
    }
}

} // namespace

POSPage::POSPage(MyApp &app)
    : Screen(app, QStringLiteral("/pos"))
    , m_cart(app.cart())
    , m_products(new ProductListModel(this))
    , m_groups(new GroupListModel(this))
    , m_cartList(new CartListModel(m_cart, this))
    , m_cartPanel(nullptr)
    , m_scanner(new BarcodeScanner(this))
    , m_till(new TillMenu(
          app, [this] { setMenuOpen(false); }, this))
{
    Cart *cart = &m_cart;
    m_cartPanel = new CartPanel(
        app, m_cart,
        [cart](const CartProduct &line) {
            Tasks::detach(cart->removeProduct(line), QStringLiteral("Remove from cart"));
        },
        this);
    // Codes are looked up in the stored catalogue this screen shows.
    m_cart.setProductLookup([](QString code) -> QCoro::Task<std::optional<CartProduct>> {
        const std::optional<Products> product = co_await ProductListModel::productByCode(code);
        co_return product ? std::optional<CartProduct>(ProductListModel::toCartProduct(*product)) : std::nullopt;
    });
    connect(m_cartList, &CartListModel::linesChanged, this, &POSPage::cartLineCountChanged);
    connect(m_products, &ProductListModel::searchTextChanged, this, &POSPage::searchTextChanged);
    connect(&app.stack(), &ScreenStack::changed, this, &POSPage::onStackChanged);
    connect(this, &POSPage::queuedOrdersChanged, this, &POSPage::connectionChanged);
    connect(&ConnectionState::instance(), &ConnectionState::onlineChanged, this, &POSPage::connectionChanged);
    connect(&ConnectionState::instance(), &ConnectionState::backendChanged, this, &POSPage::connectionChanged);
    // An order set aside by a pass, retried or removed: the counts follow.
    connect(RefusedOrders::instance(), &RefusedOrders::changed, this,
            [this] { Tasks::detach(countQueue(), QStringLiteral("Counting queued orders")); });
    // Scans count while this screen is on top and no dialog asks a question.
    m_scanner->setActive([this] { return stack().top() == this && !m_confirmingRemoveAll; });
    connect(m_scanner, &BarcodeScanner::scanned, this,
            [cart](const QString &code) { Tasks::detach(cart->addByCode(code), QStringLiteral("Scanned code")); });
    m_firstRead.emplace(logFailure(loadProducts(), kReadingProducts));
}

QCoro::Task<> POSPage::takeFirstRead()
{
    if (!m_firstRead)
        return logFailure(loadProducts(), kReadingProducts);
    QCoro::Task<> read = std::move(*m_firstRead);
    m_firstRead.reset();
    return read;
}

POSPage::~POSPage()
{
    // A first read the opening never took runs to its end on its own, as
    // the screen's other background work does, and is counted with it (so
    // nothing waits for it unseen, and its frame does not outlive the loop).
    if (m_firstRead)
        Tasks::detach(std::move(*m_firstRead), kReadingProducts);
}

void POSPage::start()
{
    Tasks::detach(opening(), QStringLiteral("Opening the selling screen"));
}

void POSPage::onStackChanged()
{
    // Example: pushing another screen over this one sets m_covered; popping it puts this screen on
    // top again, which clears the mark and reads the catalogue once.
    const bool onTop = stack().top() == this;
    if (!onTop) {
        // Marks the screen only while it is in the stack, and keeps the mark however many screens
        // follow on top of it.
        m_covered = m_covered || stack().screens().contains(this);
        return;
    }
    if (!m_covered)
        return;
    // Cleared before the read starts, so a further stack signal while this screen stays on top
    // does not start a second read.
    m_covered = false;
    Tasks::detach(loadCatalogue(), QStringLiteral("Reading the catalogue again"));
}

int POSPage::cartLineCount() const
{
    return m_cartList->rowCount();
}

bool POSPage::isOnline() const
{
    // Before the first probe has answered this is false, while connectionKind() tells that case
    // apart as Checking.
    return ConnectionState::instance().online().value_or(false);
}

POSPage::ConnectionKind POSPage::connectionKind() const
{
    const ConnectionState &state = ConnectionState::instance();
    const std::optional<bool> online = state.online();
    if (!online)
        return ConnectionKind::Checking;
    // The network is judged before the backend, so an unreachable backend is reported only while
    // the till is online.
    if (!*online)
        return ConnectionKind::Offline;
    return state.backendUnreachable() ? ConnectionKind::BackendUnreachable : ConnectionKind::Online;
}

QString POSPage::connectionText() const
{
    QString text;
    switch (connectionKind()) {
    case ConnectionKind::Checking:
        text = tr("Checking connection");
        break;
    case ConnectionKind::Online:
        text = tr("Online");
        break;
    case ConnectionKind::Offline:
        text = tr("Offline");
        break;
    case ConnectionKind::BackendUnreachable:
        text = tr("Backend unreachable");
        break;
    }
    // With three orders queued and the connection up, the text is "Online · 3 orders waiting";
    // with none queued nothing is added.
    if (m_queuedOrders == 1)
        text += tr(" \u00b7 1 order waiting");
    else if (m_queuedOrders > 1)
        text += tr(" \u00b7 %1 orders waiting").arg(m_queuedOrders);
    return text;
}

QString POSPage::refusedText() const
{
    if (m_refusedOrders == 0)
        return {};
    return m_refusedOrders == 1 ? tr("1 order refused") : tr("%1 orders refused").arg(m_refusedOrders);
}

int POSPage::columnsFor(double width)
{
    // The widest band is tested first and the bounds are exclusive: 801 gives four columns, 800
    // gives three.
    if (width > 800)
        return 4;
    if (width > 500)
        return 3;
    if (width > 300)
        return 1;
    return 2;
}

QCoro::Task<> POSPage::opening()
{
    // (Arguments of coroutines called inside a coroutine are kept in named
    // variables throughout this file: GCC 12 destroys temporaries passed by
    // value to a coroutine twice.)
    const QString cartWhat = QStringLiteral("Loading the cart");
    const QString queuedWhat = QStringLiteral("Counting queued orders");
    const QString completedWhat = QStringLiteral("Refreshing completed orders");
    const QString groupsWhat = QStringLiteral("Reading the groups");
    const QString imagesWhat = QStringLiteral("Reading the image host");
    QPointer<POSPage> self(this);
    auto products = takeFirstRead();
    auto groups = logFailure(loadGroups(), groupsWhat);
    auto images = logFailure(loadImageBase(), imagesWhat);
    // The till's own loads (cart, queue, completed orders) start once the
    // grid has its first window (or could not read it): neither their
    // database jobs nor starting them on this thread comes before it.
    co_await products;
    if (self) {
        auto cart = logFailure(m_cart.getCart(), cartWhat);
        auto queued = logFailure(getOfflieOrder(), queuedWhat);
        auto completed = logFailure(OrderModel::getOrderData(), completedWhat);
        co_await cart;
        co_await queued;
        co_await completed;
    }
    co_await groups;
    co_await images;
}

// ---- product grid and groups -------------------------------------------

void POSPage::setCategory(std::optional<qint64> category)
{
    // The filter of the grid and the mark on the group button change together here; setting only
    // one of them would let the two disagree.
    m_category = category;
    m_products->setCategory(category);
    m_groups->setSelectedCategory(category);
}

void POSPage::setCategory(qint64 value)
{
    // The explicit optional selects the other overload; passing the plain value would call this
    // method again without end.
    setCategory(std::optional<qint64>(value));
}

void POSPage::showAllProducts()
{
    setCategory(std::optional<qint64>());
}

void POSPage::clearSearch()
{
    setSearchText(QString());
}

void POSPage::addProduct(int row)
{
    const std::optional<Products> product = m_products->productAt(row);
    if (!product)
        return;
    Tasks::detach(m_cart.addToCart(ProductListModel::toCartProduct(*product)), QStringLiteral("Add to cart"));
}

QCoro::Task<> POSPage::loadCatalogue()
{
    const QString groupsWhat = QStringLiteral("Reading the groups");
    auto products = logFailure(loadProducts(), kReadingProducts);
    auto groups = logFailure(loadGroups(), groupsWhat);
    co_await products;
    co_await groups;
}

QCoro::Task<> POSPage::loadProducts()
{
    QPointer<POSPage> self(this);
    try {
        co_await m_products->reload();
        // The wait may have outlived the screen, and the status setter must not run on a destroyed
        // object.
        if (!self)
            co_return;
        setProductsStatus(m_products->catalogueSize() == 0 ? ListStatus::Empty : ListStatus::Ready);
    } catch (...) {
        // A progress indicator stands in for the grid until a read succeeds.
        if (self)
            setProductsStatus(ListStatus::Loading);
        // Thrown on so that logFailure() writes it; here only the status is set.
        throw;
    }
}

QCoro::Task<> POSPage::loadGroups()
{
    QPointer<POSPage> self(this);
    try {
        QList<Groups> groups = co_await GroupsModel::getGroups();
        if (!self)
            co_return;
        // Noted before the list is moved away, because its content must not be relied on
        // afterwards.
        const bool empty = groups.isEmpty();
        if (groups != m_groups->groupList())
            m_groups->setGroups(std::move(groups));
        setGroupsStatus(empty ? ListStatus::Empty : ListStatus::Ready);
    } catch (...) {
        if (self)
            setGroupsStatus(ListStatus::Loading);
        throw;
    }
}

QCoro::Task<> POSPage::loadImageBase()
{
    QPointer<POSPage> self(this);
    const QString url = co_await OfflineData::getOfflineData(PrefKey::url);
    // Without a stored backend address there is no image host: no picture.
    if (self && !url.isEmpty())
        m_products->setImageBase(Url::api() + url);
}

// ---- queued orders ---------------------------------------------------------

QCoro::Task<> POSPage::getOfflieOrder()
{
    QPointer<POSPage> self(this);
    // Sending starts only after a successful count. False also means that the screen is gone, and
    // then nothing more is done.
    const bool counted = co_await countQueue();
    if (!counted || !self)
        co_return;
    co_await OrderModel::fetchDataBG();
    if (self)
        qCInfo(lcTarvik) << "queued orders:" << m_queuedOrders;
}

QCoro::Task<bool> POSPage::countQueue()
{
    QPointer<POSPage> self(this);
    QList<RowMap> rows;
    int refused = 0;
    bool tableExists = false;
    try {
        const QString table = QStringLiteral("tbl_datalist");
        DatabaseHelper &db = DatabaseHelper::instance();
        const QStringList columns = co_await db.tableColumns(table);
        // No queue table (nothing was ever queued): an empty queue, nothing
        // to say and nothing to send.
        tableExists = !columns.isEmpty();
        if (tableExists) {
            rows = co_await db.queryAllTableData(table);
            refused = co_await RefusedOrders::count();
        }
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "queued orders not counted:" << describeError(std::current_exception());
        co_return false;
    }
    if (!self)
        co_return false;
    setQueuedOrders(int(rows.size()) - refused);
    setRefusedOrders(refused);
    co_return tableExists;
}

// ---- menu, side panel ------------------------------------------------------

void POSPage::logout()
{
    // The slots for the menu only start the work; the run methods can be awaited by callers that
    // need to know when it has ended.
    Tasks::detach(runLogout(), QStringLiteral("Logout"));
}

void POSPage::updateProducts()
{
    Tasks::detach(runUpdateProducts(), QStringLiteral("Update Products"));
}

void POSPage::syncOrders()
{
    Tasks::detach(runSyncOrders(), QStringLiteral("Sync Orders"));
}

void POSPage::askRemoveAllOrders()
{
    setMenuOpen(false);
    setConfirmingRemoveAll(true);
}

void POSPage::removeAllOrders()
{
    // Only an open confirmation can be accepted.
    if (!m_confirmingRemoveAll)
        return;
    // Withdrawn before the work starts, so a second OK finds no open confirmation and cannot start
    // the removal twice. It also lets scans through again.
    setConfirmingRemoveAll(false);
    Tasks::detach(runRemoveAllOrders(), QStringLiteral("Remove All Orders"));
}

void POSPage::cancelRemoveAllOrders()
{
    setConfirmingRemoveAll(false);
}

void POSPage::openCompleted()
{
    setSidePanelOpen(false);
    stack().push(new OrderPage(app()));
}

void POSPage::openRefused()
{
    stack().push(new RefusedOrdersPage(app()));
}

QCoro::Task<> POSPage::runLogout()
{
    QPointer<POSPage> self(this);
    // Fetched before the wait, because app() must not be called on a screen that may be gone by
    // then, and the restart has to happen regardless.
    MyApp &root = app();
    try {
        co_await Auth::logout();
    } catch (...) {
        // A failed logout is only logged; the application restarts in either case.
        qCWarning(lcTarvik).noquote() << "logout:" << describeError(std::current_exception());
    }
    if (self)
        setMenuOpen(false);
    root.restart();
}

QCoro::Task<> POSPage::runUpdateProducts()
{
    QPointer<POSPage> self(this);
    // Taken as a reference to the application's cart before the first wait, so the coroutine does
    // not have to reach it through the screen later.
    Cart &cart = m_cart;
    co_await cart.emptyCart();
    const QString outlet = co_await OfflineData::getOfflineData(PrefKey::outlet);
    // Runs even if the screen has gone in the meantime; only the steps after it depend on the
    // screen.
    co_await OfflineModel::appOffline(outlet);
    if (!self)
        co_return;
    // Emptied again, in turn with the cart operations: a unit added while
    // the catalogue was refreshed leaves no row behind.
    co_await cart.emptyCart();
    if (!self)
        co_return;
    // The grid still shows the old entries until this read. The menu stays open until it has
    // ended.
    co_await loadCatalogue();
    if (self)
        setMenuOpen(false);
}

QCoro::Task<> POSPage::runSyncOrders()
{
    QPointer<POSPage> self(this);
    co_await OrderModel::fetchData();
    if (!self)
        co_return;
    setMenuOpen(false);
    // Counts again so that the title bar follows what the pass has sent.
    co_await getOfflieOrder();
}

QCoro::Task<> POSPage::runRemoveAllOrders()
{
    QPointer<POSPage> self(this);
    co_await OrderModel::removeAllOrder();
    // The removal changes the queue without telling this screen, so the shown numbers come from a
    // new count.
    if (self)
        co_await getOfflieOrder();
}

// ---- state -------------------------------------------------------------------

void POSPage::setProductsStatus(ListStatus status)
{
    // As in the setters below, an equal value returns early, so bindings are not evaluated again
    // for nothing.
    if (m_productsStatus == status)
        return;
    m_productsStatus = status;
    emit productsStatusChanged();
}

void POSPage::setGroupsStatus(ListStatus status)
{
    if (m_groupsStatus == status)
        return;
    m_groupsStatus = status;
    emit groupsStatusChanged();
}

void POSPage::setQueuedOrders(int count)
{
    if (m_queuedOrders == count)
        return;
    // Stored before the signal, because the handlers read the new count while it is being sent.
    m_queuedOrders = count;
    emit queuedOrdersChanged();
}

void POSPage::setRefusedOrders(int count)
{
    if (m_refusedOrders == count)
        return;
    m_refusedOrders = count;
    emit refusedOrdersChanged();
}

void POSPage::setMenuOpen(bool open)
{
    if (m_menuOpen == open)
        return;
    m_menuOpen = open;
    emit menuOpenChanged();
}

void POSPage::setSidePanelOpen(bool open)
{
    if (m_sidePanelOpen == open)
        return;
    m_sidePanelOpen = open;
    emit sidePanelOpenChanged();
}

void POSPage::setConfirmingRemoveAll(bool confirming)
{
    if (m_confirmingRemoveAll == confirming)
        return;
    // The scanner's condition reads this flag at the time of a key press, so scans stop as soon as
    // it is set, without a further call.
    m_confirmingRemoveAll = confirming;
    emit confirmingRemoveAllChanged();
}

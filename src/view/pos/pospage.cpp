#include "pospage.h"
#include "serialqueue.h"
#include "app/myapp.h"
#include "app/mytoast.h"
#include "database/databasehelper.h"
#include "model/auth.h"
#include "model/groupsmodel.h"
#include "model/offlinemodel.h"
#include "model/ordermodel.h"
#include "model/productsmodel.h"
#include "networking/connectionstate.h"
#include "networking/offlinedata.h"
#include "networking/url.h"
#include "utils/errors.h"
#include "utils/log.h"
#include "utils/numbertext.h"
#include "utils/tasks.h"
#include "view/orders/orderpage.h"

#include <QPointer>

namespace {

QVariant nullable(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// The tbl_cart row of a new line: one unit of the tapped product, its price
// text unchanged, its tax in shortest text form (5 is written 5.0).
Row cartRow(const CartProduct &product)
{
    return Row{
        {QStringLiteral("cart_productid"), product.productId},
        {QStringLiteral("cart_productcode"), nullable(product.productCode)},
        {QStringLiteral("cart_productcat"), nullable(product.category)},
        {QStringLiteral("cart_productname"), nullable(product.name)},
        {QStringLiteral("cart_productimage"), product.image},
        {QStringLiteral("cart_productprice"), product.price},
        {QStringLiteral("cart_productTax"), product.tax ? QVariant(NumberText::shortest(*product.tax)) : QVariant()},
        {QStringLiteral("cart_productcount"), 1},
    };
}

// A row that sets only the count.
Row countRow(int count)
{
    return Row{{QStringLiteral("cart_productcount"), count}};
}

// Awaits a task started earlier, writing its failure to the log.
template<typename T>
QCoro::Task<> logFailure(QCoro::Task<T> task, QString what)
{
    try {
        co_await task;
    } catch (...) {
        qCWarning(lcTarvik).noquote() << what << "failed:" << describeError(std::current_exception());
    }
}

} // namespace

POSPage::POSPage(MyApp &app)
    : Screen(app, QStringLiteral("/pos")),
      m_products(new ProductListModel(this)),
      m_groups(new GroupListModel(this)),
      m_cart(new CartListModel(this)),
      m_cartPanel(nullptr),
      m_scanner(new BarcodeScanner(this)),
      m_cartQueue(new SerialQueue(this))
{
    m_cartPanel = new CartPanel(app, *m_cart, [this](const CartProduct &line) {
        Tasks::detach(removeProduct(line), QStringLiteral("Remove from cart"));
    }, this);
    connect(m_cart, &CartListModel::linesChanged, this, &POSPage::cartLineCountChanged);
    connect(m_products, &ProductListModel::searchTextChanged, this, &POSPage::searchTextChanged);
    connect(&app.stack(), &ScreenStack::changed, this, &POSPage::onStackChanged);
    connect(this, &POSPage::queuedOrdersChanged, this, &POSPage::connectionChanged);
    connect(&ConnectionState::instance(), &ConnectionState::onlineChanged, this, &POSPage::connectionChanged);
    // Scans count while this screen is on top and no dialog asks a question.
    m_scanner->setActive([this] { return stack().top() == this && !m_confirmingRemoveAll; });
    connect(m_scanner, &BarcodeScanner::scanned, this, [this](const QString &code) {
        Tasks::detach(addByCode(code), QStringLiteral("Scanned code"));
    });
}

POSPage::~POSPage() = default;

void POSPage::start()
{
    Tasks::detach(opening(), QStringLiteral("Opening the selling screen"));
}

void POSPage::onStackChanged()
{
    const bool onTop = stack().top() == this;
    if (!onTop) {
        m_covered = m_covered || stack().screens().contains(this);
        return;
    }
    if (!m_covered)
        return;
    m_covered = false;
    Tasks::detach(loadCatalogue(), QStringLiteral("Reading the catalogue again"));
}

int POSPage::cartLineCount() const
{
    return m_cart->rowCount();
}

bool POSPage::isOnline() const
{
    return ConnectionState::instance().online().value_or(false);
}

QString POSPage::connectionText() const
{
    const std::optional<bool> online = ConnectionState::instance().online();
    QString text = !online ? tr("Checking connection")
                   : *online ? tr("Online")
                             : tr("Offline");
    if (m_queuedOrders == 1)
        text += tr(" \u00b7 1 order waiting");
    else if (m_queuedOrders > 1)
        text += tr(" \u00b7 %1 orders waiting").arg(m_queuedOrders);
    return text;
}

int POSPage::columnsFor(double width)
{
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
    const QString catalogueWhat = QStringLiteral("Reading the catalogue");
    const QString imagesWhat = QStringLiteral("Reading the image host");
    auto cart = logFailure(getCart(), cartWhat);
    auto queued = logFailure(getOfflieOrder(), queuedWhat);
    auto completed = logFailure(OrderModel::getOrderData(), completedWhat);
    auto catalogue = logFailure(loadCatalogue(), catalogueWhat);
    auto images = logFailure(loadImageBase(), imagesWhat);
    co_await cart;
    co_await queued;
    co_await completed;
    co_await catalogue;
    co_await images;
}

// ---- cart operations ----------------------------------------------------

QCoro::Task<> POSPage::getCart()
{
    const SerialQueue::Job job = [this] { return doGetCart(); };
    co_await m_cartQueue->run(job);
}

QCoro::Task<> POSPage::addToCart(CartProduct product)
{
    const SerialQueue::Job job = [this, product] { return doAddToCart(product); };
    co_await m_cartQueue->run(job);
}

QCoro::Task<> POSPage::removeProduct(CartProduct line)
{
    const SerialQueue::Job job = [this, line] { return doRemoveProduct(line); };
    co_await m_cartQueue->run(job);
}

QCoro::Task<> POSPage::addByCode(QString code)
{
    const std::optional<Products> product = m_products->productByCode(code);
    if (!product) {
        //: A scanned barcode that matches no product; %1 is the code.
        MyToast::show(tr("Unknown code: %1").arg(code));
        co_return;
    }
    co_await addToCart(ProductListModel::toCartProduct(*product));
}

QCoro::Task<> POSPage::cartSettled()
{
    co_await m_cartQueue->settled();
}

QCoro::Task<> POSPage::doGetCart()
{
    QPointer<POSPage> self(this);
    QList<CartProduct> lines = co_await DatabaseHelper::instance().queryCart();
    if (self)
        m_cart->setLines(std::move(lines));
}

QCoro::Task<> POSPage::doAddToCart(CartProduct product)
{
    QPointer<POSPage> self(this);
    DatabaseHelper &db = DatabaseHelper::instance();
    const int row = m_cart->find(product.productId, product.category);
    if (row >= 0) {
        // Only the count is written back; the line takes the tapped product's
        // current name, price, image and tax.
        CartProduct line = product;
        line.count = m_cart->lines().at(row).count + 1;
        const Row countChange = countRow(line.count);
        co_await db.updateCart(countChange, line.productId, line.category);
        if (!self)
            co_return;
        m_cart->replace(row, line);
        MyToast::show(tr("Cart Updated"));
        co_return;
    }
    m_cart->append(product);
    const Row newRow = cartRow(product);
    co_await db.insertCart(newRow);
    if (self)
        MyToast::show(tr("New Product Added"));
}

QCoro::Task<> POSPage::doRemoveProduct(CartProduct line)
{
    const int row = m_cart->find(line.productId, line.category);
    if (row < 0)
        co_return;
    CartProduct updated = line;
    updated.name = line.name.value_or(QString());
    updated.count = m_cart->lines().at(row).count - 1;

    // Both statements are issued now, the update first; the list changes
    // at once, without waiting for them.
    DatabaseHelper &db = DatabaseHelper::instance();
    const Row countChange = countRow(updated.count);
    const QString updateWhat = QStringLiteral("Updating a cart line");
    auto update = logFailure(db.updateCart(countChange, line.productId, line.category), updateWhat);
    if (updated.count > 0) {
        m_cart->replace(row, updated);
        co_await update;
        co_return;
    }
    const QString removalWhat = QStringLiteral("Deleting a cart line");
    auto removal = logFailure(db.deleteCart(line.productId, line.category), removalWhat);
    m_cart->remove(row);
    co_await update;
    co_await removal;
}

QCoro::Task<> POSPage::emptyCart()
{
    QPointer<POSPage> self(this);
    co_await DatabaseHelper::instance().truncateCart();
    if (self)
        m_cart->clear();
}

// ---- product grid and groups -------------------------------------------

void POSPage::setCategory(std::optional<qint64> category)
{
    m_category = category;
    m_products->setCategory(category);
    m_groups->setSelectedCategory(category);
}

void POSPage::setCategory(qint64 value)
{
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
    Tasks::detach(addToCart(ProductListModel::toCartProduct(*product)), QStringLiteral("Add to cart"));
}

QCoro::Task<> POSPage::loadCatalogue()
{
    const QString productsWhat = QStringLiteral("Reading the products");
    const QString groupsWhat = QStringLiteral("Reading the groups");
    auto products = logFailure(loadProducts(), productsWhat);
    auto groups = logFailure(loadGroups(), groupsWhat);
    co_await products;
    co_await groups;
}

QCoro::Task<> POSPage::loadProducts()
{
    QPointer<POSPage> self(this);
    try {
        QList<Products> products = co_await ProductsModel::getProducts();
        if (!self)
            co_return;
        const bool empty = products.isEmpty();
        if (products != m_products->catalogue())
            m_products->setProducts(std::move(products));
        setProductsStatus(empty ? ListStatus::Empty : ListStatus::Ready);
    } catch (...) {
        // A progress indicator stands in for the grid until a read succeeds.
        if (self)
            setProductsStatus(ListStatus::Loading);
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
    const QString key = QStringLiteral("url");
    const QString url = co_await OfflineData::getOfflineData(key);
    // Without a stored backend address there is no image host: no picture.
    if (self && !url.isEmpty())
        m_products->setImageBase(Url::api() + url);
}

// ---- queued orders ---------------------------------------------------------

QCoro::Task<> POSPage::getOfflieOrder()
{
    QPointer<POSPage> self(this);
    QList<RowMap> rows;
    try {
        const QString table = QStringLiteral("tbl_datalist");
        rows = co_await DatabaseHelper::instance().queryAllTableData(table);
    } catch (...) {
        // No queue table yet (nothing was ever queued): the number stays.
        qCInfo(lcTarvik).noquote() << "queued orders not counted:" << describeError(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    setQueuedOrders(int(rows.size()));
    co_await OrderModel::fetchDataBG();
    if (self)
        qCInfo(lcTarvik) << "queued orders:" << m_queuedOrders;
}

// ---- menu, side panel ------------------------------------------------------

void POSPage::logout()
{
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

QCoro::Task<> POSPage::runLogout()
{
    QPointer<POSPage> self(this);
    MyApp &root = app();
    try {
        co_await Auth::logout();
    } catch (...) {
        qCWarning(lcTarvik).noquote() << "logout:" << describeError(std::current_exception());
    }
    if (self)
        setMenuOpen(false);
    root.restart();
}

QCoro::Task<> POSPage::runUpdateProducts()
{
    QPointer<POSPage> self(this);
    const SerialQueue::Job truncate = [] { return DatabaseHelper::instance().truncateCart(); };
    co_await m_cartQueue->run(truncate);
    const QString key = QStringLiteral("outlet");
    const QString outlet = co_await OfflineData::getOfflineData(key);
    co_await OfflineModel::appOffline(outlet);
    if (!self)
        co_return;
    // Emptied again with the list, in turn with the cart operations: a unit
    // added while the catalogue was refreshed leaves no row behind.
    const SerialQueue::Job empty = [this] { return emptyCart(); };
    co_await m_cartQueue->run(empty);
    if (!self)
        co_return;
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
    co_await getOfflieOrder();
}

QCoro::Task<> POSPage::runRemoveAllOrders()
{
    QPointer<POSPage> self(this);
    co_await OrderModel::removeAllOrder();
    if (self)
        co_await getOfflieOrder();
}

// ---- state -------------------------------------------------------------------

void POSPage::setProductsStatus(ListStatus status)
{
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
    m_queuedOrders = count;
    emit queuedOrdersChanged();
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
    m_confirmingRemoveAll = confirming;
    emit confirmingRemoveAllChanged();
}

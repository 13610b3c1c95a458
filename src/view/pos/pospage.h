// The selling screen: the product grid filtered by group, the application's
// cart (a tap on a tile or a scan adds to it) with its list and panel, the
// side panel with the groups, and the screen's menu (Logout, Update
// Products, Sync Orders, Remove All Orders) with the number of queued orders.
#pragma once
#include "view/till/tillmenu.h"
#include "app/screen.h"
#include "barcodescanner.h"
#include "cartlistmodel.h"
#include "cartpanel.h"
#include "grouplistmodel.h"
#include "productlistmodel.h"
#include "model/workprogress.h"
#include "networking/connectionwatch.h"

#include <QCoro/QCoroTask>
#include <optional>

class Cart;

class POSPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(ProductListModel *products READ products CONSTANT)
    Q_PROPERTY(GroupListModel *groups READ groups CONSTANT)
    Q_PROPERTY(CartListModel *cart READ cart CONSTANT)
    Q_PROPERTY(CartPanel *cartPanel READ cartPanel CONSTANT)
    Q_PROPERTY(BarcodeScanner *scanner READ scanner CONSTANT)
    Q_PROPERTY(ListStatus productsStatus READ productsStatus NOTIFY productsStatusChanged)
    Q_PROPERTY(ListStatus groupsStatus READ groupsStatus NOTIFY groupsStatusChanged)
    Q_PROPERTY(int cartLineCount READ cartLineCount NOTIFY cartLineCountChanged)
    Q_PROPERTY(int queuedOrders READ queuedOrders NOTIFY queuedOrdersChanged)
    Q_PROPERTY(bool menuOpen READ isMenuOpen WRITE setMenuOpen NOTIFY menuOpenChanged)
    Q_PROPERTY(bool sidePanelOpen READ isSidePanelOpen WRITE setSidePanelOpen NOTIFY sidePanelOpenChanged)
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY connectionChanged)
    Q_PROPERTY(bool online READ isOnline NOTIFY connectionChanged)
    Q_PROPERTY(ConnectionKind connectionKind READ connectionKind NOTIFY connectionChanged)
    Q_PROPERTY(int refusedOrders READ refusedOrders NOTIFY refusedOrdersChanged)
    Q_PROPERTY(QString refusedText READ refusedText NOTIFY refusedOrdersChanged)
    Q_PROPERTY(WorkProgress *sendingProgress READ sendingProgress CONSTANT)
    Q_PROPERTY(WorkProgress *catalogueProgress READ catalogueProgress CONSTANT)
    Q_PROPERTY(WorkProgress *completedProgress READ completedProgress CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool confirmingRemoveAll READ isConfirmingRemoveAll NOTIFY confirmingRemoveAllChanged)
    // The till's menu entries and the open shift of the title bar.
    Q_PROPERTY(TillMenu *till READ till CONSTANT)

public:
    // A list read from the local tables: being read (or its last read
    // failed), read and empty, read with entries.
    enum class ListStatus { Loading, Empty, Ready };
    Q_ENUM(ListStatus)
    // What the title bar says of the connection: no probe answered yet, the
    // network and the backend answer, no network, the backend does not answer.
    enum class ConnectionKind { Checking, Online, Offline, BackendUnreachable };
    Q_ENUM(ConnectionKind)

    explicit POSPage(MyApp &app);
    ~POSPage() override;

    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/pos/POSPageView.qml")); }
    // Starts the opening loads (see opening()).
    void start() override;

    [[nodiscard]] ProductListModel *products() const { return m_products; }
    [[nodiscard]] GroupListModel *groups() const { return m_groups; }
    [[nodiscard]] CartListModel *cart() const { return m_cartList; }
    [[nodiscard]] CartPanel *cartPanel() const { return m_cartPanel; }
    [[nodiscard]] BarcodeScanner *scanner() const { return m_scanner; }
    [[nodiscard]] ListStatus productsStatus() const { return m_productsStatus; }
    [[nodiscard]] ListStatus groupsStatus() const { return m_groupsStatus; }
    [[nodiscard]] int cartLineCount() const;
    // Queued orders that passes send (those set aside are counted apart).
    [[nodiscard]] int queuedOrders() const { return m_queuedOrders; }
    // Whether the till is online (the last probe's answer), whether the
    // backend answers, and how many orders wait in the queue, in one line
    // for the title bar.
    [[nodiscard]] QString connectionText() const;
    [[nodiscard]] bool isOnline() const;
    [[nodiscard]] ConnectionKind connectionKind() const;
    // Queued orders the backend refused for good, and the title bar's text
    // for them ("" when there are none); it opens the refused orders.
    [[nodiscard]] int refusedOrders() const { return m_refusedOrders; }
    [[nodiscard]] QString refusedText() const;
    // Long work under the title bar while it runs: the queue passes (orders
    // sent of queued), "Update Products" and the completed-orders refresh.
    [[nodiscard]] static WorkProgress *sendingProgress() { return &WorkProgress::orderSending(); }
    [[nodiscard]] static WorkProgress *catalogueProgress() { return &WorkProgress::catalogueRefresh(); }
    [[nodiscard]] static WorkProgress *completedProgress() { return &WorkProgress::completedOrdersRefresh(); }
    [[nodiscard]] TillMenu *till() const { return m_till; }
    [[nodiscard]] bool isMenuOpen() const { return m_menuOpen; }
    void setMenuOpen(bool open);
    [[nodiscard]] bool isSidePanelOpen() const { return m_sidePanelOpen; }
    void setSidePanelOpen(bool open);
    [[nodiscard]] bool isConfirmingRemoveAll() const { return m_confirmingRemoveAll; }
    [[nodiscard]] std::optional<qint64> selectedCategory() const { return m_category; }
    // The search of the title bar: narrows the grid to the products whose
    // name or item code holds the text, within the selected group.
    [[nodiscard]] QString searchText() const { return m_products->searchText(); }
    void setSearchText(const QString &text) { m_products->setSearchText(text); }

    // Grid columns for the width available to the screen body.
    [[nodiscard]] static int columnsFor(double width);
    Q_INVOKABLE int gridColumns(double width) const { return columnsFor(width); }

    // Opening: starts the products and groups read and the tiles' image
    // host; once the grid has its first window, starts, in this order and
    // without waiting for each other, the cart load, the count of queued
    // orders and the completed-order refresh; completes when all have ended.
    QCoro::Task<> opening();

    // The group filter: a group id, or none for all products.
    void setCategory(std::optional<qint64> category);

    // Counts the queued orders, then sends the queue in the background.
    QCoro::Task<> getOfflieOrder();
    // Counts the queued orders and those set aside; answers whether the
    // queue could be read.
    QCoro::Task<bool> countQueue();
    // Reads the catalogue and the groups from the local tables; a list that
    // did not change is left as it is (the grid keeps its place). Run at
    // opening, after "Update Products", and whenever the screen is shown
    // again after another screen covered it (its app menu may have
    // refreshed the catalogue).
    QCoro::Task<> loadCatalogue();

    // Menu actions, awaitable.
    QCoro::Task<> runLogout();
    QCoro::Task<> runUpdateProducts();
    QCoro::Task<> runSyncOrders();
    QCoro::Task<> runRemoveAllOrders();

    // Called by the view.
    Q_INVOKABLE void addProduct(int row);       // a tap on the tile at 'row' of the grid
    Q_INVOKABLE void setCategory(qint64 value); // a group button
    Q_INVOKABLE void showAllProducts();         // "See All Products"
    Q_INVOKABLE void clearSearch();             // Escape or the clear button of the search
    Q_INVOKABLE void openCompleted();           // "Completed"
    Q_INVOKABLE void openRefused();             // the title bar's count of refused orders
    Q_INVOKABLE void logout();
    Q_INVOKABLE void updateProducts();
    Q_INVOKABLE void syncOrders();
    Q_INVOKABLE void askRemoveAllOrders();    // closes the menu, asks for confirmation
    Q_INVOKABLE void removeAllOrders();       // the confirmation's OK
    Q_INVOKABLE void cancelRemoveAllOrders(); // the confirmation's Cancel

signals:
    void productsStatusChanged();
    void groupsStatusChanged();
    void cartLineCountChanged();
    void queuedOrdersChanged();
    void menuOpenChanged();
    void sidePanelOpenChanged();
    void confirmingRemoveAllChanged();
    void searchTextChanged();
    void connectionChanged();
    void refusedOrdersChanged();

private:
    QCoro::Task<> loadProducts();
    // The read started with the screen, or a new one.
    QCoro::Task<> takeFirstRead();
    QCoro::Task<> loadGroups();
    QCoro::Task<> loadImageBase();
    void setProductsStatus(ListStatus status);
    void setGroupsStatus(ListStatus status);
    void setQueuedOrders(int count);
    void setRefusedOrders(int count);
    void setConfirmingRemoveAll(bool confirming);
    void onStackChanged();

    Cart &m_cart;
    ProductListModel *m_products;
    GroupListModel *m_groups;
    CartListModel *m_cartList;
    CartPanel *m_cartPanel;
    BarcodeScanner *m_scanner;
    std::optional<qint64> m_category;
    ListStatus m_productsStatus = ListStatus::Loading;
    ListStatus m_groupsStatus = ListStatus::Loading;
    int m_queuedOrders = 0;
    int m_refusedOrders = 0;
    ConnectionWatch::Hold m_watch; // the title bar's state stays live while the screen exists
    bool m_menuOpen = false;
    TillMenu *m_till;
    bool m_sidePanelOpen = false;
    bool m_confirmingRemoveAll = false;
    bool m_covered = false;
    // The grid's first read, started with the screen: the stack makes the
    // view at once and starts the screen a turn later, and the read runs
    // on the database thread meanwhile. The opening awaits it.
    std::optional<QCoro::Task<>> m_firstRead;
};

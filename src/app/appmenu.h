// The small menu of the title bar of most screens after login: "Logout" and
// "Sync Data", "Open Drawer" on a till with a cash drawer (a no sale in the
// till's journal), and the till's entries (TillMenu). Owned by the
// screen that shows it. The menu stays open while an action runs; the action
// closes it when it ends.
#pragma once
#include <QCoro/QCoroTask>
#include "view/till/tillmenu.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class MyApp;

class AppMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its screen")
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)
    // "Open Drawer" is offered when the till has a cash drawer on its receipt printer.
    Q_PROPERTY(bool hasDrawer READ hasDrawer CONSTANT)
    // The till's entries: "Open Shift", "Cash In", "Cash Out", "X Report", "Close Shift".
    Q_PROPERTY(TillMenu *till READ till CONSTANT)

public:
    AppMenu(MyApp &app, QObject *parent);

    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] TillMenu *till() const { return m_till; }
    void setOpen(bool open);

    Q_INVOKABLE void logout();
    Q_INVOKABLE void syncData();
    Q_INVOKABLE void openDrawer();
    [[nodiscard]] static bool hasDrawer();

    // The actions, awaitable.
    QCoro::Task<> runLogout();
    QCoro::Task<> runSyncData();
    QCoro::Task<> runOpenDrawer();

signals:
    void openChanged();

private:
    MyApp &m_app;
    bool m_open = false;
    TillMenu *m_till;
};

// The small menu of the title bar of most screens after login: "Logout" and
// "Sync Data". Owned by the screen that shows it. The menu stays open while
// an action runs; the action closes it when it ends.
#pragma once
#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class MyApp;

class AppMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its screen")
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)

public:
    AppMenu(MyApp &app, QObject *parent);

    [[nodiscard]] bool isOpen() const { return m_open; }
    void setOpen(bool open);

    Q_INVOKABLE void logout();
    Q_INVOKABLE void syncData();

    // The two actions, awaitable.
    QCoro::Task<> runLogout();
    QCoro::Task<> runSyncData();

signals:
    void openChanged();

private:
    MyApp &m_app;
    bool m_open = false;
};

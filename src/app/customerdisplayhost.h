// The customer display as the client's window declares it (Main.qml): once
// active (the shell is up), it opens the display the installation names
// (customerDisplay, in customerDisplayLanguage) for the window it belongs
// to; with none named there is nothing. So every copy of the client's
// window, the benchmarks' too, has the display the installation asks for.
#pragma once
#include "myapp.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <memory>

class CustomerDisplayWindow;

class CustomerDisplayHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MyApp *app MEMBER m_app)
    Q_PROPERTY(QQuickWindow *till MEMBER m_till)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit CustomerDisplayHost(QObject *parent = nullptr);
    ~CustomerDisplayHost() override;

    [[nodiscard]] bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void activeChanged();

private:
    MyApp *m_app = nullptr;
    QPointer<QQuickWindow> m_till;
    bool m_active = false;
    std::unique_ptr<CustomerDisplayWindow> m_display;
};

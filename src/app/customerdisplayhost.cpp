#include "customerdisplayhost.h"
#include "customerdisplaywindow.h"
#include "myapp.h"
#include "networking/installation.h"

#include <QQmlEngine>
#include <QQuickWindow>

CustomerDisplayHost::CustomerDisplayHost(QObject *parent)
    : QObject(parent)
{
}

CustomerDisplayHost::~CustomerDisplayHost() = default;

void CustomerDisplayHost::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    const Installation &installation = Installation::current();
    QQmlEngine *engine = qmlEngine(this);
    if (m_active && !m_display && !installation.customerDisplay.isEmpty() && m_app && m_till && engine)
        m_display = std::make_unique<CustomerDisplayWindow>(*engine, *m_app, m_till, installation.customerDisplay,
                                                            installation.customerDisplayLanguage);
}

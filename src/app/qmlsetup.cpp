#include "qmlsetup.h"

#include <QQmlEngine>

namespace QmlSetup {

void configure(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace QmlSetup

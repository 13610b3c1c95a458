// Set-up shared by the client and the tests that load QML: the module's
// import path and the network access for images with a disk cache.
#pragma once

class QQmlEngine;

namespace QmlSetup {
void configure(QQmlEngine &engine);
}

// Set-up shared by the client and the tests that load QML: the module's
// import path and the network access for images with a disk cache, and the
// scene's orderly end.
#pragma once

class QQmlApplicationEngine;
class QQmlEngine;

namespace QmlSetup {
void configure(QQmlEngine &engine);

// Takes down the scene of every window the engine loaded, before the engine
// deletes the windows: their items are deleted and each window still shown
// renders once more (bounded by a second). Qt 6.4's software scene graph lets
// go of an image's texture only when it renders without the image; a window
// destroyed while it shows an image loses that texture (its QSGTexture,
// QPixmap and the picture's QImage are never freed).
void tearDown(QQmlApplicationEngine &engine);
} // namespace QmlSetup

import QtQuick
import QtQuick.Window
import Tarvik

// The window. Its first frame is the splash image alone; the application
// shell (controls, screen stack, toasts) loads right after it. The client
// places it on its screen (WindowPlacement) before it shows; a window of the
// tests and tools opens at this size.
Window {
    id: window
    required property MyApp app
    width: 1280
    height: 800
    visible: true
    title: app.title
    color: "white"
    // A right-to-left language mirrors everything the window shows, the
    // popups and panels included.
    Component.onCompleted: Language.mirror(window)

    // Only until the shell is up: an empty source then releases the image
    // (a hidden Image would keep its 4 MB picture for the whole session).
    Image {
        readonly property bool needed: shell.status !== Loader.Ready
        anchors.fill: parent
        source: needed ? "qrc:/Tarvik/assets/splash/tarvik.jpg" : ""
        fillMode: Image.PreserveAspectCrop
        visible: needed
    }

    // The customer display the installation names, once the shell is up.
    CustomerDisplayHost {
        id: customerDisplay
        app: window.app
        till: window
    }

    Loader {
        id: shell
        objectName: "shell"
        anchors.fill: parent
        asynchronous: true
        focus: true
        Component.onCompleted: setSource("qrc:/Tarvik/app/AppShell.qml", { "app": window.app })
        onLoaded: customerDisplay.active = true
    }
}

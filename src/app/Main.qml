import QtQuick
import QtQuick.Window
import Tarvik

// The window. Its first frame is the splash image alone; the application
// shell (controls, screen stack, toasts) loads right after it.
Window {
    id: window
    required property MyApp app
    width: 1280
    height: 800
    visible: true
    title: app.title
    color: "white"

    Image {
        anchors.fill: parent
        source: "qrc:/Tarvik/assets/splash/tarvik.jpg"
        fillMode: Image.PreserveAspectCrop
        visible: shell.status !== Loader.Ready
    }

    Loader {
        id: shell
        objectName: "shell"
        anchors.fill: parent
        asynchronous: true
        focus: true
        Component.onCompleted: setSource("qrc:/Tarvik/app/AppShell.qml", { "app": window.app })
    }
}

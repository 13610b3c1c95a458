import QtQuick
import Tarvik

// Hosts the QML view of one screen and keeps the screen alive while shown.
Item {
    id: host
    required property Screen screen

    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: setSource(host.screen.view, { "screen": host.screen })
    }

    Component.onCompleted: screen.attachView()
    Component.onDestruction: screen.detachView()
}

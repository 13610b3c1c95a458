import QtQuick
import QtQuick.Controls
import Tarvik

// Hosts the QML view of one screen and keeps the screen alive while shown.
// The keyboard focus goes to the view when its screen comes on top, to the
// item of the view that last had it (at first, the one marked 'focus').
FocusScope {
    id: host
    required property Screen screen

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        onLoaded: item.focus = true
        Component.onCompleted: setSource(host.screen.view, { "screen": host.screen })
    }

    StackView.onActivated: host.forceActiveFocus()

    Component.onCompleted: screen.attachView()
    Component.onDestruction: screen.detachView()
}

import QtQuick
import QtQuick.Controls
import Tarvik

// The login screen: always the Tablet form.
Page {
    id: page
    required property var screen

    background: Rectangle { color: Colors.light }

    TabletView {
        anchors.fill: parent
        form: page.screen.form
    }
}

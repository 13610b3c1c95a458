import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The order result screen: SuccessPage or FailPage, centred.
Page {
    id: page
    required property var screen

    header: ToolBar {
        background: Rectangle { color: Colors.primary }
        RowLayout {
            anchors.fill: parent
            Label {
                horizontalAlignment: Text.AlignLeft // at the reading start in both directions
                Layout.fillWidth: true
                Layout.leftMargin: 16
                text: qsTr("Order Response")
                color: Colors.light
                font.pixelSize: 20
                Accessible.name: text
            }
            AppMenuButton { menu: page.screen.menu }
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: 8
        Loader {
            anchors.fill: parent
            focus: true
            sourceComponent: page.screen.success ? success : failure
        }
    }

    Component {
        id: success
        SuccessPage { screen: page.screen }
    }
    Component {
        id: failure
        FailPage { screen: page.screen }
    }
}

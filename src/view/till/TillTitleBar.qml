import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// The title bar of the till's screens: the back arrow, the title, and at
// the trailing end the screen's own tool buttons (default property).
ToolBar {
    id: bar
    required property Screen screen
    required property string title
    default property alias tools: trailing.data

    background: Rectangle { color: Colors.primary }
    Material.foreground: Colors.light
    RowLayout {
        anchors.fill: parent
        BackArrow { id: backArrow; screen: bar.screen }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: backArrow.visible ? 0 : 16
            text: bar.title
            textFormat: Text.PlainText
            color: Colors.light
            font.pixelSize: 20
            font.bold: true
            elide: Text.ElideRight
            Accessible.role: Accessible.TitleBar
            Accessible.name: text
        }
        RowLayout { id: trailing }
    }
}

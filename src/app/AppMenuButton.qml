import QtQuick
import QtQuick.Controls
import Tarvik

// The overflow button of a title bar with the app menu: "Logout" and
// "Sync Data" (and "Open Drawer" with a cash drawer), then the till's
// entries (TillMenu). Pressing an entry's
// label starts its action; pressing the row beside the label only closes
// the menu.
ToolButton {
    id: button
    required property AppMenu menu

    text: "\u22EE"
    font.pixelSize: 22
    font.bold: true
    //: Accessible name of the title bar's menu button (three dots).
    Accessible.name: qsTr("Menu")
    onClicked: button.menu.open = true
    FocusRing { shown: button.activeFocus }

    // The menu may have been opened before this view was made.
    Component.onCompleted: if (button.menu.open) popup.open()
    Connections {
        target: button.menu
        function onOpenChanged() {
            if (button.menu.open)
                popup.open()
            else
                popup.close()
        }
    }

    Popup {
        id: popup
        y: button.height
        x: button.mirrored ? 0 : button.width - width
        width: 200
        padding: 0
        font.capitalization: Font.MixedCase
        focus: true
        background: PanelBackground {}
        onClosed: button.menu.open = false

        contentItem: Column {
            Repeater {
                model: [
                    { label: qsTr("Logout"), act: () => button.menu.logout() },
                    { label: qsTr("Sync Data"), act: () => button.menu.syncData() }
                ].concat(button.menu.hasDrawer
                         ? [{ label: qsTr("Open Drawer"), act: () => button.menu.openDrawer() }] : [])
                 .concat(button.menu.till.labels.map((label, i) => ({ label: label,
                                                                      act: () => button.menu.till.choose(i) })))
                delegate: Item {
                    required property var modelData
                    width: popup.width
                    height: 48
                    TapHandler { onTapped: popup.close() }
                    Button {
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        flat: true
                        text: parent.modelData.label
                        Accessible.name: text
                        onClicked: parent.modelData.act()
                        FocusRing { shown: parent.activeFocus }
                    }
                }
            }
        }
    }
}

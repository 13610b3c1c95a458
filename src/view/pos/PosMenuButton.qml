import QtQuick
import QtQuick.Controls
import Tarvik

// The selling screen's menu in the title bar: Logout, Update Products,
// Sync Orders and Remove All Orders, the last two with the number of queued
// orders, then the till's entries (TillMenu). The menu stays open while an entry's action runs; the action
// closes it when it ends.
ToolButton {
    id: button
    required property POSPage screen

    text: "\u22EE"
    font.pixelSize: 22
    font.bold: true
    //: Accessible name of the title bar's menu button (three dots).
    Accessible.name: qsTr("Menu")
    onClicked: button.screen.menuOpen = true
    FocusRing { shown: button.activeFocus }

    // The menu may have been opened before this view was made.
    Component.onCompleted: if (button.screen.menuOpen) popup.open()
    Connections {
        target: button.screen
        function onMenuOpenChanged() {
            if (button.screen.menuOpen)
                popup.open()
            else
                popup.close()
        }
    }

    Popup {
        id: popup
        background: PanelBackground {}
        objectName: "posMenu"
        y: button.height
        x: button.mirrored ? 0 : button.width - width
        width: 240
        padding: 0
        // Kept inside the window: on a short screen the menu is shorter
        // than its entries, which scroll.
        margins: 8
        font.capitalization: Font.MixedCase
        focus: true
        onClosed: button.screen.menuOpen = false

        contentItem: Flickable {
            implicitHeight: entries.implicitHeight
            contentHeight: entries.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: entries
                Repeater {
                    model: [
                        { label: qsTr("Logout"), badge: false, act: () => button.screen.logout() },
                        { label: qsTr("Update Products"), badge: false, act: () => button.screen.updateProducts() },
                        { label: qsTr("Sync Orders"), badge: true, act: () => button.screen.syncOrders() },
                        { label: qsTr("Remove All Orders"), badge: true, act: () => button.screen.askRemoveAllOrders() }
                    ].concat(button.screen.till.labels.map((label, i) => ({ label: label, badge: false,
                                                               act: () => button.screen.till.choose(i) })))
                    delegate: Item {
                        id: row
                        required property var modelData
                        width: popup.width
                        height: 48
                        TapHandler { onTapped: popup.close() }

                        Button {
                            id: entry
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            flat: true
                            text: row.modelData.label
                            Accessible.name: text
                            onClicked: row.modelData.act()
                            FocusRing { shown: entry.activeFocus }
                            contentItem: Label {
                                text: entry.text
                                font.pixelSize: 12
                                font.bold: true
                                color: Colors.primary
                                horizontalAlignment: Text.AlignLeft
                                verticalAlignment: Text.AlignVCenter
                            }
                        }

                        Rectangle {
                            visible: row.modelData.badge
                            anchors.left: entry.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(18, badgeText.implicitWidth + 6)
                            height: 18
                            radius: 9
                            color: Colors.secondary
                            Label {
                                id: badgeText
                                anchors.centerIn: parent
                                text: button.screen.queuedOrders
                                font.pixelSize: 9
                                font.bold: true
                                color: Colors.light
                                Accessible.name: row.modelData.label + " " + text
                            }
                        }
                    }
                }
            }
        }
    }
}

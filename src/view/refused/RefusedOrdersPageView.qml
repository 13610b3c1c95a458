import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// "Refused Orders": the queued orders the backend refused for good, one card
// each (when it was queued, the answer that refused it, its lines and total)
// with "Retry" and "Remove"; "Remove" asks "Are You Sure ?" first.
Page {
    id: page
    required property var screen

    header: ToolBar {
        background: Rectangle { color: Colors.primary }
        RowLayout {
            anchors.fill: parent
            BackArrow { screen: page.screen }
            Label {
                horizontalAlignment: Text.AlignLeft // at the reading start in both directions
                text: qsTr("Refused Orders")
                color: Colors.light
                font.pixelSize: 20
                font.bold: true
                Layout.fillWidth: true
                Accessible.name: text
            }
            AppMenuButton {
                menu: page.screen.menu
                palette.buttonText: Colors.light
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !page.screen.loaded
        visible: running
        Accessible.name: qsTr("Loading")
    }

    Label {
        objectName: "noRefusedOrders"
        visible: page.screen.empty
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        padding: 8
        text: qsTr("No Refused Orders")
        font.pixelSize: 24
        font.bold: true
        Accessible.name: text
    }

    ListView {
        objectName: "refusedList"
        anchors.fill: parent
        visible: page.screen.loaded && !page.screen.empty
        model: page.screen.orders
        topMargin: 16
        bottomMargin: 16
        leftMargin: 8
        rightMargin: 8
        spacing: 8
        clip: true
        ScrollBar.vertical: ScrollBar {}
        delegate: Pane {
            id: card
            objectName: "refusedOrder"
            required property int index
            required property string queued
            required property string status
            required property string answer
            required property var lines
            required property string total

            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            padding: 12
            background: Rectangle {
                color: Colors.light
                radius: 4
                border.color: Colors.grey
            }

            ColumnLayout {
                width: parent.width
                spacing: 4

                Label {
                    horizontalAlignment: Text.AlignLeft
                    text: card.queued
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.bold: true
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    Accessible.name: text
                }
                Label {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "refusalStatus"
                    text: card.status
                    textFormat: Text.PlainText
                    color: Colors.danger
                    Layout.fillWidth: true
                    Accessible.name: text
                }
                Label {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "refusalAnswer"
                    visible: text.length > 0
                    text: card.answer
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Colors.dark
                    Layout.fillWidth: true
                    Accessible.name: text
                }
                Repeater {
                    model: card.lines
                    Label {
                        horizontalAlignment: Text.AlignLeft
                        objectName: "refusedLine"
                        required property string modelData
                        text: modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                        Accessible.name: text
                    }
                }
                Label {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "refusedTotal"
                    text: card.total
                    textFormat: Text.PlainText
                    font.bold: true
                    Layout.fillWidth: true
                    Accessible.name: text
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8
                    Button {
                        objectName: "retryButton"
                        text: qsTr("Retry")
                        enabled: !page.screen.busy
                        Accessible.name: text
                        FocusRing { shown: parent.activeFocus }
                        onClicked: page.screen.retryOrder(card.index)
                    }
                    Button {
                        objectName: "removeButton"
                        text: qsTr("Remove")
                        enabled: !page.screen.busy
                        Material.foreground: Colors.danger
                        Accessible.name: text
                        FocusRing { shown: parent.activeFocus }
                        onClicked: page.screen.askRemoveOrder(card.index)
                    }
                }
            }
        }
    }

    Dialog {
        id: confirmation
        objectName: "removeConfirmation"
        anchors.centerIn: parent
        modal: true
        title: qsTr("Are You Sure ?")
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        standardButtons: Dialog.Ok | Dialog.Cancel
        closePolicy: Popup.CloseOnEscape
        focus: true
        onAccepted: page.screen.removeOrder()
        onRejected: page.screen.cancelRemoveOrder()
        // Closed any other way (Escape): the same as Cancel. Deferred, so an
        // OK handled in the same turn is seen first.
        onClosed: Qt.callLater(() => page.screen.cancelRemoveOrder())

        Label {
            text: qsTr("This order will be removed permanently.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Connections {
        target: page.screen
        function onStateChanged() {
            if (page.screen.confirmingRemoval >= 0) confirmation.open(); else confirmation.close()
        }
    }
}

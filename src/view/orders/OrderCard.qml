import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// One completed order in the orders list: "#" and the ticket number, the
// invoice number, date, payment and delivery status, and the view button.
Pane {
    id: card
    required property int index
    required property string ticket
    required property string invoiceNumber
    required property string date
    required property string status
    required property string deliveryStatus
    signal view(int row)

    padding: 12
    background: Rectangle {
        color: Colors.light
        radius: 4
        border.color: Colors.grey
    }

    RowLayout {
        anchors.fill: parent
        spacing: 16

        Label {
            text: card.ticket
            textFormat: Text.PlainText
            font.pixelSize: 32
            Layout.alignment: Qt.AlignVCenter
            Accessible.name: text
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                horizontalAlignment: Text.AlignLeft
                text: card.invoiceNumber
                textFormat: Text.PlainText
                font.pixelSize: 32
                color: Colors.dark
                elide: Text.ElideRight
                Layout.fillWidth: true
                Accessible.name: text
            }
            Repeater {
                model: [card.date, card.status, card.deliveryStatus]
                Label {
                    horizontalAlignment: Text.AlignLeft
                    required property string modelData
                    text: modelData
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: Colors.dark
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Accessible.name: text
                }
            }
        }
        Button {
            objectName: "viewButton"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 56
            implicitHeight: 44
            //: Accessible name of the eye button that opens the order's invoice (a verb).
            Accessible.name: qsTr("View")
            onClicked: card.view(card.index)
            Keys.onReturnPressed: card.view(card.index)
            Keys.onEnterPressed: card.view(card.index)
            FocusRing { shown: parent.activeFocus }
            contentItem: Item {
                EyeIcon { anchors.centerIn: parent; color: Colors.light }
            }
            background: Rectangle {
                radius: 6
                color: parent.down ? Qt.darker(Colors.primary, 1.2) : Colors.primary
            }
        }
    }
}

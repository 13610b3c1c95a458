import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The cart panel: subtotal and total, the cart lines with a remove mark
// each, and "Place Order" over the bottom of the list. 'placeOrderHint' is
// the keyboard shortcut of "Place Order", shown in its tooltip.
Item {
    id: cartPage
    required property CartPanel panel
    required property CartListModel lines
    property string placeOrderHint: ""

    readonly property string noImage: "qrc:/Tarvik/assets/images/noimage.jpg"

    ListView {
        id: list
        objectName: "cartLines"
        anchors.fill: parent
        clip: true
        model: cartPage.lines
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        header: RowLayout {
            width: ListView.view.width
            height: 56
            Label {
                objectName: "subTotalText"
                Layout.leftMargin: 12
                text: cartPage.panel.subTotalText
                textFormat: Text.PlainText
                font.bold: true
                color: Colors.dark
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "totalText"
                Layout.rightMargin: 12
                text: cartPage.panel.totalText
                textFormat: Text.PlainText
                font.bold: true
                color: Colors.primary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        // Room for the last line to scroll clear of the button.
        footer: Item {
            width: ListView.view.width
            height: 100
        }

        delegate: Item {
            id: entry
            required property int index
            required property string name
            required property string subtitle
            required property string imageUrl

            width: ListView.view.width
            height: 96

            Image {
                id: picture
                property bool failed: false
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 100
                height: 80
                source: failed ? cartPage.noImage : entry.imageUrl
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                cache: true
                clip: true
                onStatusChanged: if (status === Image.Error) failed = true
            }

            Column {
                anchors.left: picture.right
                anchors.leftMargin: 12
                anchors.right: mark.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                // Name and amount start beside the picture, in both directions.
                Label {
                    objectName: "lineName"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: entry.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: Colors.dark
                    elide: Text.ElideRight
                    Accessible.name: text
                }
                Label {
                    objectName: "lineSubtitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: entry.subtitle
                    textFormat: Text.PlainText
                    color: Colors.dark
                    opacity: 0.7
                    Accessible.name: text
                }
            }

            RoundButton {
                id: mark
                objectName: "removeMark"
                anchors.top: parent.top
                anchors.right: parent.right
                // A 44 px touch target around the 32 px mark.
                width: 44
                height: 44
                padding: 0
                topInset: 6
                bottomInset: 6
                leftInset: 6
                rightInset: 6
                //: Button that removes one unit of the line.
                text: qsTr("X")
                Accessible.name: text
                FocusRing { shown: mark.activeFocus }
                //: %1 is the product's name.
                Accessible.description: qsTr("Remove one %1").arg(entry.name)
                onClicked: cartPage.panel.removeLine(entry.index)
                contentItem: Label {
                    text: mark.text
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Colors.light
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: width / 2
                    color: mark.down ? Qt.darker(Colors.secondary, 1.2) : Colors.secondary
                }
            }
        }
    }

    Label {
        objectName: "noProductSelected"
        anchors.centerIn: parent
        visible: cartPage.panel.empty
        text: qsTr("No Product Selected")
        font.pixelSize: 16
        color: Colors.dark
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    SolidButton {
        objectName: "placeOrderButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        text: qsTr("Place Order")
        onClicked: cartPage.panel.placeOrder()
        // A bare Enter on the selling screen belongs to the barcode
        // scanner: a scan too slow to be read as one must not place the
        // order. Space presses the button; Ctrl+Return places the order.
        Keys.enabled: false
        HintToolTip {
            control: parent
            hovered: parent.hovered
            text: qsTr("Place Order")
            hint: cartPage.placeOrderHint
        }
    }
}

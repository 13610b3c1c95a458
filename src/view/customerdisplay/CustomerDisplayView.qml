import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The customer display: a window of its own, facing the customer. While
// nobody is served, the outlet's logo and name; during a sale the lines and
// the figures, during payment the amount due, the cash given and the change
// as well; after the order, a thank-you. Nothing on it can be pressed or
// typed into. It is laid out in the display's own language and direction,
// beside the lines in landscape, under them in portrait.
Window {
    id: window
    required property CustomerDisplay display

    //: Title of the customer display's window (seen only when it is not full screen).
    title: qsTr("Tarvik POS: customer display")
    color: Colors.light

    Item {
        id: root
        objectName: "customerDisplay"
        anchors.fill: parent
        LayoutMirroring.enabled: window.display.rightToLeft
        LayoutMirroring.childrenInherit: true
        // Sizes follow the screen, from a small pole display to a big one.
        readonly property real unit: Math.max(12, Math.min(width, height) / 24)
        readonly property bool portrait: height > width
        readonly property bool serving: window.display.phase === CustomerDisplay.Sale
                                        || window.display.phase === CustomerDisplay.Payment

        // ---- nobody served, or thanked: the outlet in the middle ----
        ColumnLayout {
            objectName: "outletPanel"
            visible: !root.serving
            anchors.centerIn: parent
            width: parent.width - 4 * root.unit
            spacing: root.unit

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(parent.width, root.unit * 12)
                Layout.preferredHeight: root.unit * 6
                visible: window.display.phase === CustomerDisplay.Welcome && status === Image.Ready
                source: window.display.logo
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            Label {
                objectName: "thankYou"
                Layout.fillWidth: true
                visible: window.display.phase === CustomerDisplay.ThankYou
                text: window.display.labels.thankYou
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: root.unit * 3
                font.bold: true
                color: Colors.success
            }
            Label {
                objectName: "outletName"
                Layout.fillWidth: true
                text: window.display.outletName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: root.unit * 2.5
                font.bold: true
                color: Colors.primary
            }
            Label {
                Layout.fillWidth: true
                visible: window.display.phase === CustomerDisplay.Welcome
                text: window.display.labels.welcome
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: root.unit * 1.5
                color: Colors.dark
            }
        }

        // ---- a sale: the outlet's band, the lines and the figures ----
        Rectangle {
            id: band
            visible: root.serving
            anchors.left: parent.left
            anchors.right: parent.right
            height: root.unit * 3
            color: Colors.primary

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: root.unit
                anchors.rightMargin: root.unit
                spacing: root.unit
                Image {
                    Layout.preferredHeight: band.height - root.unit / 2
                    // As wide as the logo is at that height, at most twice the band's height.
                    Layout.preferredWidth: Math.min(band.height * 2,
                                                    implicitWidth * Layout.preferredHeight / Math.max(1, implicitHeight))
                    visible: status === Image.Ready
                    source: window.display.logo
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
                Label {
                    Layout.fillWidth: true
                    text: window.display.outletName
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font.pixelSize: root.unit * 1.4
                    font.bold: true
                    color: Colors.light
                }
            }
        }

        ColumnLayout {
            visible: root.serving
            anchors.fill: parent
            anchors.topMargin: band.height + root.unit
            anchors.leftMargin: root.unit
            anchors.rightMargin: root.unit
            anchors.bottomMargin: root.unit
            spacing: root.unit

            GridLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                columns: root.portrait ? 1 : 2
                columnSpacing: root.unit * 2
                rowSpacing: root.unit

                ListView {
                    id: lineList
                    objectName: "customerLines"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    interactive: false
                    model: window.display.lines
                    // The newest line stays in sight.
                    onCountChanged: positionViewAtEnd()
                    delegate: RowLayout {
                        id: line
                        required property string name
                        required property int quantity
                        required property string amount
                        width: ListView.view.width
                        height: root.unit * 2.2
                        spacing: root.unit
                        Label {
                            text: window.display.labels.quantity.arg(line.quantity)
                            textFormat: Text.PlainText
                            font.pixelSize: root.unit
                            color: Colors.dark
                        }
                        Label {
                            Layout.fillWidth: true
                            text: line.name
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font.pixelSize: root.unit
                            color: Colors.dark
                        }
                        Label {
                            text: line.amount
                            textFormat: Text.PlainText
                            font.pixelSize: root.unit
                            color: Colors.dark
                        }
                    }
                }

                ColumnLayout {
                    objectName: "customerFigures"
                    // Beside the lines: two fifths of the width, or what its
                    // texts need; the lines' names give way.
                    Layout.fillWidth: root.portrait
                    Layout.preferredWidth: root.portrait ? -1 : Math.max(implicitWidth, root.width * 0.4)
                    Layout.alignment: Qt.AlignTop
                    spacing: root.unit / 2

                    Repeater {
                        model: [
                            { label: window.display.labels.subtotal, value: window.display.subtotalText },
                            { label: window.display.labels.vat, value: window.display.vatText },
                            { label: window.display.labels.discount, value: window.display.discountText }
                        ]
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: modelData.label
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: root.unit
                                color: Colors.dark
                            }
                            Label {
                                text: modelData.value
                                textFormat: Text.PlainText
                                font.pixelSize: root.unit
                                color: Colors.dark
                            }
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 2
                        color: Colors.dark
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: window.display.phase === CustomerDisplay.Payment ? window.display.labels.amountDue
                                                                                   : window.display.labels.total
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font.pixelSize: root.unit * 1.4
                            font.bold: true
                            color: Colors.dark
                        }
                        Label {
                            objectName: "customerTotal"
                            text: window.display.totalText
                            textFormat: Text.PlainText
                            font.pixelSize: root.unit * 1.4
                            font.bold: true
                            color: Colors.success
                        }
                    }
                    Repeater {
                        model: window.display.cashText === "" ? [] : [
                            { label: window.display.labels.cash, value: window.display.cashText },
                            { label: window.display.labels.change, value: window.display.changeText }
                        ]
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: modelData.label
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: root.unit * 1.2
                                color: Colors.dark
                            }
                            Label {
                                text: modelData.value
                                textFormat: Text.PlainText
                                font.pixelSize: root.unit * 1.2
                                font.bold: true
                                color: Colors.dark
                            }
                        }
                    }
                }
            }
        }
    }
}

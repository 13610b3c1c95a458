import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// "Invoice": one completed order with its lines and totals, and "print".
Page {
    id: page
    required property var screen

    // The narrowest widths of the line table's columns: "#", "Item",
    // "Quantity", "Subtotal", "VAT Amount", "Total". A wider card widens
    // them alike, so the table spans the card.
    readonly property var columnWidths: [48, 200, 96, 140, 140, 140]
    readonly property real tableMinimum: columnWidths.reduce((sum, w) => sum + w, 0)
    function columnWidth(index, tableWidth) { return columnWidths[index] * tableWidth / tableMinimum }

    header: ToolBar {
        background: Rectangle { color: Colors.primary }
        RowLayout {
            anchors.fill: parent
            BackArrow { screen: page.screen }
            Label {
                horizontalAlignment: Text.AlignLeft // at the reading start in both directions
                text: qsTr("Invoice")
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

    Pane {
        id: card
        anchors.fill: parent
        anchors.margins: 16
        padding: 16
        // The card fills the page; its content does not size the page.
        implicitWidth: 0
        implicitHeight: 0
        background: Rectangle {
            color: Colors.light
            radius: 4
            border.color: Colors.grey
        }

        ScrollView {
            id: scroller
            anchors.fill: parent
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroller.availableWidth
                spacing: 0

                Button {
                    objectName: "printButton"
                    Layout.alignment: Qt.AlignRight
                    //: Button that prints the receipt (a verb).
                    Accessible.name: qsTr("print")
                    onClicked: page.screen.print()
                    contentItem: RowLayout {
                        spacing: 8
                        PrintIcon { color: Colors.light }
                        //: Button that prints the receipt (a verb).
                        Label { text: qsTr("print"); color: Colors.light; font.pixelSize: 16 }
                    }
                    background: Rectangle {
                        radius: 6
                        color: Colors.dark
                        opacity: parent.down ? 0.9 : 0.7
                    }
                }
                // The receipts the receipt printer did not take are kept to
                // print again, or to dismiss.
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    Layout.topMargin: 8
                    visible: page.screen.canPrintAgain
                    spacing: 8
                    Label {
                        objectName: "keptLabel"
                        text: page.screen.keptText
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        Accessible.name: text
                    }
                    Button {
                        objectName: "dismissKeptButton"
                        //: Drops the receipts that did not print, unprinted.
                        text: qsTr("Dismiss")
                        Accessible.name: text
                        onClicked: page.screen.dismissKept()
                        contentItem: Label { text: parent.text; color: Colors.light; font.pixelSize: 16 }
                        background: Rectangle {
                            radius: 6
                            color: Colors.dark
                            opacity: parent.down ? 0.9 : 0.5
                        }
                    }
                    Button {
                        objectName: "printAgainButton"
                        text: qsTr("Print Again")
                        Accessible.name: text
                        onClicked: page.screen.printAgain()
                        contentItem: Label { text: parent.text; color: Colors.light; font.pixelSize: 16 }
                        background: Rectangle {
                            radius: 6
                            color: Colors.dark
                            opacity: parent.down ? 0.9 : 0.7
                        }
                    }
                }
                Label {
                    text: page.screen.invoiceNumberText
                    textFormat: Text.PlainText
                    font.pixelSize: 24
                    font.bold: true
                    Accessible.name: text
                }
                Label {
                    text: page.screen.ticketText
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    Accessible.name: text
                }
                Item { implicitHeight: 24 }
                Label {
                    //: Heading of the order's figures on the invoice.
                    text: qsTr("Details")
                    font.pixelSize: 24
                    font.bold: true
                    Accessible.name: text
                }
                Label {
                    text: page.screen.invoiceDateText
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    Accessible.name: text
                }
                Label {
                    text: page.screen.deliveryStatusText
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    Accessible.name: text
                }
                Item { implicitHeight: 24 }

                // The line table spans the card, and scrolls sideways on a
                // card narrower than its columns. Its columns run from where
                // lines start ("#" at the right in a right-to-left language,
                // where the scroll starts at the right end too), and each
                // cell's text starts at its column's start.
                Flickable {
                    id: lineTable
                    objectName: "lineTable"
                    readonly property bool rightToLeft: Qt.application.layoutDirection === Qt.RightToLeft
                    Layout.fillWidth: true
                    implicitHeight: table.implicitHeight
                    contentWidth: table.width
                    contentHeight: table.implicitHeight
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.horizontal: ScrollBar {}
                    function startAtFirstColumn() { contentX = rightToLeft ? Math.max(0, contentWidth - width) : 0 }
                    onWidthChanged: startAtFirstColumn()
                    onContentWidthChanged: startAtFirstColumn()

                    Column {
                        id: table
                        width: Math.max(lineTable.width, page.tableMinimum)
                        Row {
                            width: table.width
                            Repeater {
                                model: ["#", qsTr("Item"), qsTr("Quantity"), qsTr("Subtotal"), qsTr("VAT Amount"), qsTr("Total")]
                                Label {
                                    id: heading
                                    required property string modelData
                                    required property int index
                                    width: page.columnWidth(index, table.width)
                                    padding: 8
                                    horizontalAlignment: Text.AlignLeft
                                    text: modelData
                                    textFormat: Text.PlainText
                                    font.bold: true
                                    Accessible.name: text
                                    HoverHandler { id: hover }
                                    ToolTip.visible: heading.index === 0 && hover.hovered
                                    //: Tooltip of the "#" column: the line's serial number.
                                    ToolTip.text: qsTr("S/No.")
                                }
                            }
                        }
                        Rectangle {
                            width: table.width
                            height: 1
                            color: Colors.grey
                        }
                        Repeater {
                            model: page.screen.lines
                            Row {
                                id: line
                                width: table.width
                                required property string number
                                required property string item
                                required property string quantity
                                required property string subtotal
                                required property string vatAmount
                                required property string total
                                Repeater {
                                    model: [line.number, line.item, line.quantity, line.subtotal, line.vatAmount, line.total]
                                    Label {
                                        required property string modelData
                                        required property int index
                                        width: page.columnWidth(index, table.width)
                                        padding: 8
                                        horizontalAlignment: Text.AlignLeft
                                        text: modelData
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        Accessible.name: text
                                    }
                                }
                            }
                        }
                    }
                }

                Item { implicitHeight: 40 }

                // The totals block takes the right two thirds of the card.
                ColumnLayout {
                    objectName: "totals"
                    Layout.alignment: Qt.AlignRight
                    Layout.fillWidth: false
                    Layout.preferredWidth: scroller.availableWidth * 2 / 3
                    spacing: 24
                    InvoiceTotalRow { Layout.fillWidth: true; label: qsTr("Subtotal:"); value: page.screen.subtotalText }
                    InvoiceTotalRow { Layout.fillWidth: true; label: qsTr("VAT:"); value: page.screen.vatText }
                    InvoiceTotalRow { Layout.fillWidth: true; label: qsTr("Discount:"); value: page.screen.discountText }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 2
                            color: Colors.dark
                        }
                        InvoiceTotalRow { Layout.fillWidth: true; label: qsTr("Total:"); value: page.screen.totalText; strong: true }
                    }
                }

                Item { implicitHeight: 24 }
            }
        }
    }
}

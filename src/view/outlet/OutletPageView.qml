import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// The outlet screen: title bar, the outlet cards (or a spinner or a text),
// and a floating refresh button.
Page {
    id: page
    required property var screen

    background: Rectangle { color: Colors.light }
    // The screen decides what a new size means (a new load).
    onWidthChanged: if (page.screen) page.screen.resized(width, height)
    onHeightChanged: if (page.screen) page.screen.resized(width, height)
    Component.onCompleted: page.screen.resized(width, height)

    header: ToolBar {
        background: Rectangle { implicitHeight: 56; color: Colors.primary }
        RowLayout {
            anchors.fill: parent
            BackArrow { id: backArrow; screen: page.screen }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: backArrow.visible ? 0 : 16
                text: "Outlets"
                color: Colors.light
                font.pixelSize: 20
                font.bold: true
                Accessible.role: Accessible.TitleBar
                Accessible.name: text
            }
        }
    }

    BusyIndicator {
        objectName: "loading"
        anchors.centerIn: parent
        Material.accent: Colors.secondary
        running: page.screen.state === OutletPage.Loading
        visible: running
        Accessible.name: "Loading"
    }

    Label {
        anchors.centerIn: parent
        visible: page.screen.state === OutletPage.Failed
        text: "Something went wrong please try after sometime"
        Accessible.name: text
    }

    Label {
        anchors.centerIn: parent
        visible: page.screen.state === OutletPage.Empty
        text: "No outlet found for you"
        Accessible.name: text
    }

    ScrollView {
        id: scroll
        objectName: "outletGrid"
        anchors.fill: parent
        anchors.margins: 8
        visible: page.screen.state === OutletPage.Loaded
        contentWidth: availableWidth

        Grid {
            id: grid
            width: scroll.availableWidth
            columns: page.screen.columnCount(page.width, page.height)
            spacing: 8

            Repeater {
                model: page.screen.outlets
                delegate: Rectangle {
                    id: card
                    required property int index
                    required property string name
                    required property string address

                    width: (grid.width - (grid.columns - 1) * grid.spacing) / grid.columns
                    height: 160
                    radius: 8
                    color: Colors.secondary

                    Accessible.role: Accessible.Button
                    Accessible.name: card.name
                    Accessible.onPressAction: page.screen.choose(card.index)

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 4
                        Item { Layout.fillHeight: true }
                        Label {
                            Layout.fillWidth: true
                            text: card.name
                            color: Colors.light
                            font.pixelSize: 32
                            font.bold: true
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 8
                            horizontalAlignment: Text.AlignHCenter
                            Accessible.ignored: true
                        }
                        Label {
                            Layout.fillWidth: true
                            text: card.address
                            color: Colors.light
                            opacity: 0.5
                            font.pixelSize: 24
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 8
                            horizontalAlignment: Text.AlignHCenter
                            Accessible.name: text
                        }
                        Item { Layout.fillHeight: true }
                    }

                    TapHandler {
                        onTapped: page.screen.choose(card.index)
                    }
                }
            }
        }
    }

    FloatingButton {
        objectName: "refresh"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: 56
        height: 56
        text: "\u21bb"
        font.pixelSize: 26
        Material.foreground: Colors.light
        Accessible.name: "Refresh"
        onClicked: page.screen.refresh()
    }
}

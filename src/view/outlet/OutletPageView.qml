import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// The outlet screen: title bar, the outlet cards (or a spinner or a text),
// and a floating refresh button. The keyboard starts on the first card;
// the arrow keys move between the cards and Enter or Space chooses one.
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
                horizontalAlignment: Text.AlignLeft // at the reading start in both directions
                Layout.fillWidth: true
                Layout.leftMargin: backArrow.visible ? 0 : 16
                text: qsTr("Outlets")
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
        Accessible.name: qsTr("Loading")
    }

    Label {
        anchors.centerIn: parent
        visible: page.screen.state === OutletPage.Failed
        text: qsTr("Something went wrong please try after sometime")
        Accessible.name: text
    }

    Label {
        anchors.centerIn: parent
        visible: page.screen.state === OutletPage.Empty
        text: qsTr("No outlet found for you")
        Accessible.name: text
    }

    ScrollView {
        id: scroll
        objectName: "outletGrid"
        anchors.fill: parent
        anchors.margins: 8
        visible: page.screen.state === OutletPage.Loaded
        contentWidth: availableWidth
        focus: true

        // Moves the keyboard to the card at 'row', when there is one.
        function focusCard(row) {
            const card = cards.itemAt(row)
            if (card)
                card.forceActiveFocus(Qt.TabFocusReason)
        }

        Grid {
            id: grid
            width: scroll.availableWidth
            columns: page.screen.columnCount(page.width, page.height)
            spacing: 8

            Repeater {
                id: cards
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

                    focus: card.index === 0
                    activeFocusOnTab: true
                    Keys.onReturnPressed: page.screen.choose(card.index)
                    Keys.onEnterPressed: page.screen.choose(card.index)
                    Keys.onSpacePressed: page.screen.choose(card.index)
                    Keys.onRightPressed: scroll.focusCard(card.index + 1)
                    Keys.onLeftPressed: scroll.focusCard(card.index - 1)
                    Keys.onDownPressed: scroll.focusCard(card.index + grid.columns)
                    Keys.onUpPressed: scroll.focusCard(card.index - grid.columns)
                    // The focused card scrolls into view.
                    onActiveFocusChanged: if (activeFocus) scroll.contentItem.contentY = Math.min(
                        Math.max(scroll.contentItem.contentY, y + height - scroll.availableHeight), y)
                    FocusRing { shown: card.activeFocus; radius: 10 }

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 4
                        Item { Layout.fillHeight: true }
                        Label {
                            Layout.fillWidth: true
                            text: card.name
                            textFormat: Text.PlainText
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
                            textFormat: Text.PlainText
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
        //: Button that loads the outlet list again (a verb).
        Accessible.name: qsTr("Refresh")
        onClicked: page.screen.refresh()
    }
}

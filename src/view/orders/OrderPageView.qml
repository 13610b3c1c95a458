import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// "All Orders": the completed orders as cards, a refresh button, the app menu.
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
                text: qsTr("All Orders")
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
        objectName: "progress"
        anchors.centerIn: parent
        running: page.screen.loading
        visible: running
        Accessible.name: qsTr("Loading")
    }

    Label {
        objectName: "noOrders"
        visible: page.screen.empty
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        padding: 8
        text: qsTr("No Order Found")
        font.pixelSize: 24
        font.bold: true
        Accessible.name: text
    }

    ListView {
        id: list
        objectName: "orderList"
        anchors.fill: parent
        visible: !page.screen.loading && !page.screen.empty
        model: page.screen.orders
        reuseItems: true
        topMargin: 24
        bottomMargin: 64
        leftMargin: 8
        rightMargin: 8
        spacing: 8
        clip: true
        ScrollBar.vertical: ScrollBar {}
        delegate: OrderCard {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            onView: row => page.screen.openInvoice(row)
        }
    }

    FloatingButton {
        objectName: "refreshButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        //: Button that loads the orders again (a verb).
        Accessible.name: qsTr("Refresh")
        onClicked: page.screen.refresh()
        contentItem: Item {
            RefreshIcon { anchors.centerIn: parent; color: Colors.light }
        }
    }
}

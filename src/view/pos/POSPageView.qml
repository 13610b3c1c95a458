import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// The selling screen: title bar with the side-panel button and the menu,
// the product grid, the floating cart button with its badge, the group side
// panel at the left and the cart panel at the right.
Page {
    id: page
    required property POSPage screen

    header: ToolBar {
        background: Rectangle { implicitHeight: 56; color: Colors.primary }
        Material.foreground: Colors.light
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "sidePanelButton"
                text: "\u2630"
                font.pixelSize: 20
                Accessible.name: "Open side panel"
                onClicked: page.screen.sidePanelOpen = true
            }
            Label {
                Layout.fillWidth: true
                text: "TARVIK"
                font.pixelSize: 20
                font.bold: true
                color: Colors.light
                Accessible.role: Accessible.TitleBar
                Accessible.name: text
            }
            PosMenuButton {
                objectName: "menuButton"
                screen: page.screen
            }
        }
    }

    // ---- body: the product grid ----
    Item {
        id: body
        objectName: "body"
        anchors.fill: parent

        BusyIndicator {
            anchors.centerIn: parent
            running: visible
            visible: page.screen.productsStatus === POSPage.Loading
            Material.accent: Colors.primary
            Accessible.name: "Loading products"
        }

        Label {
            anchors.centerIn: parent
            visible: page.screen.productsStatus === POSPage.Empty
            text: "No Products"
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ProductGrid {
            id: grid
            objectName: "productGrid"
            anchors.fill: parent
            anchors.topMargin: 16
            bottomMargin: 96
            visible: page.screen.productsStatus === POSPage.Ready
            model: page.screen.products
            columns: page.screen.gridColumns(body.width)
            onTileTapped: (row) => page.screen.addProduct(row)
        }
    }

    // ---- floating cart button ----
    FloatingButton {
        id: cartButton
        objectName: "cartButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 64
        height: 64
        fill: Colors.secondary
        Accessible.name: "Open navigation menu"
        ToolTip.visible: hovered
        ToolTip.text: "Open navigation menu"
        onClicked: page.screen.cartPanel.open = true

        contentItem: Item {
            CartPlusIcon {
                anchors.centerIn: parent
                color: Colors.light
            }
        }

        Rectangle {
            anchors.top: parent.top
            anchors.right: parent.right
            width: Math.max(22, badge.implicitWidth + 8)
            height: 22
            radius: 11
            color: Colors.primary
            Label {
                id: badge
                objectName: "cartBadge"
                anchors.centerIn: parent
                text: page.screen.cartLineCount
                font.pixelSize: 12
                font.bold: true
                color: Colors.light
                Accessible.name: "Cart lines " + text
            }
        }
    }

    // ---- side panel: completed orders and the group filter ----
    Drawer {
        id: sidePanel
        objectName: "sidePanel"
        edge: Qt.LeftEdge
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        width: Math.min(page.width * 0.8, 280)
        height: page.height
        onOpened: page.screen.sidePanelOpen = true
        onClosed: page.screen.sidePanelOpen = false

        ScrollView {
            anchors.fill: parent
            contentWidth: availableWidth

            ColumnLayout {
                width: parent.width
                spacing: 8

                Button {
                    objectName: "completed"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    implicitHeight: 48
                    text: "Completed"
                    Accessible.name: text
                    onClicked: page.screen.openCompleted()
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        CheckBadgeIcon { color: Colors.light }
                        Label {
                            text: "Completed"
                            font.bold: true
                            color: Colors.light
                        }
                        Item { Layout.fillWidth: true }
                    }
                    background: Rectangle {
                        radius: 4
                        color: Colors.success
                        opacity: parent.down ? 0.8 : 1
                    }
                }

                Button {
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    text: "See All Products"
                    Accessible.name: text
                    Material.foreground: Colors.primary
                    onClicked: page.screen.showAllProducts()
                }

                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    visible: page.screen.groupsStatus === POSPage.Loading
                    running: visible
                    Material.accent: Colors.primary
                    Accessible.name: "Loading groups"
                }

                Label {
                    Layout.alignment: Qt.AlignHCenter
                    visible: page.screen.groupsStatus === POSPage.Empty
                    text: "No Groups"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Repeater {
                    model: page.screen.groupsStatus === POSPage.Ready ? page.screen.groups : null
                    delegate: FilterButton {
                        Layout.alignment: Qt.AlignHCenter
                        onChosen: (value) => page.screen.setCategory(value)
                    }
                }
            }
        }
    }

    // ---- cart panel ----
    Drawer {
        id: cartPanel
        objectName: "cartPanel"
        edge: Qt.RightEdge
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        width: Math.min(page.width * 0.9, 420)
        height: page.height
        onOpened: page.screen.cartPanel.open = true
        onClosed: page.screen.cartPanel.open = false

        CartPage {
            anchors.fill: parent
            panel: page.screen.cartPanel
            lines: page.screen.cart
        }
    }

    // ---- "Remove All Orders" confirmation ----
    Dialog {
        id: confirmation
        objectName: "removeAllConfirmation"
        anchors.centerIn: parent
        modal: true
        title: "Are You Sure ?"
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        standardButtons: Dialog.Ok | Dialog.Cancel
        closePolicy: Popup.CloseOnEscape
        onAccepted: page.screen.removeAllOrders()
        onRejected: page.screen.cancelRemoveAllOrders()
        // Closed any other way (Escape): the same as Cancel. Deferred, so an
        // OK handled in the same turn is seen first.
        onClosed: Qt.callLater(() => page.screen.cancelRemoveAllOrders())

        Label {
            text: "All data will be removed permanently."
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Connections {
        target: page.screen
        function onSidePanelOpenChanged() {
            if (page.screen.sidePanelOpen) sidePanel.open(); else sidePanel.close()
        }
        function onConfirmingRemoveAllChanged() {
            if (page.screen.confirmingRemoveAll) confirmation.open(); else confirmation.close()
        }
    }
    Connections {
        target: page.screen.cartPanel
        function onOpenChanged() {
            if (page.screen.cartPanel.open) cartPanel.open(); else cartPanel.close()
        }
    }
}

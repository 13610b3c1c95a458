import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// The selling screen: title bar with the side-panel button and the menu,
// long work under it while it runs (orders sent, products updated, completed
// orders refreshed), the product grid, the floating cart button with its
// badge, the group side panel at the left and the cart panel at the right.
// Keyboard: the product grid holds the focus (arrows and Space, and the
// barcode scanner); Ctrl+F searches, Ctrl+B opens and closes the cart
// panel, Ctrl+Return places the order, Ctrl+H opens the completed orders,
// Escape closes a panel or the menu. The shortcuts live in the panel they
// belong to and are enabled only while this screen is on top and no other
// panel, the menu or the confirmation is open.
Page {
    id: page
    required property POSPage screen

    // The screen's shortcuts may fire: it is on top, no menu or dialog is open.
    readonly property bool keysFree: page.screen.onTop && !page.screen.menuOpen && !page.screen.confirmingRemoveAll

    // The barcode scanner listens to the keys of the window showing the page.
    Binding {
        target: page.screen.scanner
        property: "window"
        value: page.Window.window
    }

    header: ToolBar {
        background: Rectangle { implicitHeight: 56; color: Colors.primary }
        Material.foreground: Colors.light
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "sidePanelButton"
                text: "\u2630"
                font.pixelSize: 20
                Accessible.name: qsTr("Open side panel")
                FocusRing { shown: parent.activeFocus }
                onClicked: page.screen.sidePanelOpen = true
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft // at the reading start in both directions
                //: Title of the selling screen: the product's name in capitals, usually kept as written.
                text: qsTr("TARVIK")
                font.pixelSize: 20
                font.bold: true
                color: Colors.light
                Accessible.role: Accessible.TitleBar
                Accessible.name: text
            }
            // The connection state: a dot before its text (a row, so the
            // dot stays before the text in both directions); on a narrow
            // screen only the dot, the text in its tooltip and accessible name.
            Item {
                objectName: "connectionState"
                readonly property string text: page.screen.connectionText
                readonly property bool narrow: page.width < 640
                implicitWidth: narrow ? 16 : connectionRow.implicitWidth
                implicitHeight: 24
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                HoverHandler { id: connectionHover }
                ToolTip.visible: narrow && connectionHover.hovered
                ToolTip.text: text
                Row {
                    id: connectionRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Rectangle {
                        objectName: "connectionDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: page.screen.connectionKind === POSPage.Online ? "#4caf50"
                             : page.screen.connectionKind === POSPage.BackendUnreachable ? Colors.danger
                             : "#ff9800"
                    }
                    Label {
                        objectName: "connectionText"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !connectionRow.parent.narrow
                        text: connectionRow.parent.text
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Colors.light
                        Accessible.ignored: true
                    }
                }
            }
            ShiftLabel { till: page.screen.till; Layout.maximumWidth: page.width * 0.22 }
            // Orders the backend refused for good: their count opens them.
            ToolButton {
                objectName: "refusedOrders"
                visible: page.screen.refusedOrders > 0
                text: page.screen.refusedText
                font.pixelSize: 12
                font.bold: true
                Material.foreground: Colors.light
                Accessible.name: text
                FocusRing { shown: parent.activeFocus }
                background: Rectangle {
                    implicitHeight: 28
                    radius: 14
                    color: Colors.danger
                    opacity: parent.down ? 0.8 : 1
                }
                onClicked: page.screen.openRefused()
            }
            SearchField {
                id: searchField
                Layout.preferredWidth: Math.max(hintWidth, Math.min(320, page.width * 0.35))
                screen: page.screen
                findEnabled: page.keysFree && !page.screen.sidePanelOpen && !page.screen.cartPanel.open
                onDone: grid.chooseFromKeys()
            }
            PosMenuButton {
                objectName: "menuButton"
                screen: page.screen
            }
        }
    }

    // ---- long work under the title bar, one line each while it runs ----
    Column {
        id: work
        objectName: "work"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        WorkLine {
            objectName: "sendingProgress"
            width: work.width
            progress: page.screen.sendingProgress
        }
        WorkLine {
            objectName: "catalogueProgress"
            width: work.width
            progress: page.screen.catalogueProgress
        }
        WorkLine {
            objectName: "completedProgress"
            width: work.width
            progress: page.screen.completedProgress
        }
    }

    // ---- body: the product grid ----
    Item {
        id: body
        objectName: "body"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: work.bottom
        anchors.bottom: parent.bottom

        BusyIndicator {
            anchors.centerIn: parent
            running: visible
            visible: page.screen.productsStatus === POSPage.Loading
            Material.accent: Colors.primary
            Accessible.name: qsTr("Loading products")
        }

        Label {
            anchors.centerIn: parent
            visible: page.screen.productsStatus === POSPage.Empty
            text: qsTr("No Products")
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Label {
            objectName: "noMatch"
            anchors.centerIn: parent
            visible: page.screen.productsStatus === POSPage.Ready && page.screen.products.count === 0
            text: qsTr("No matching products")
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ProductGrid {
            id: grid
            objectName: "productGrid"
            focus: true
            // Hidden while the products load; it takes the keyboard when it
            // shows, unless the cashier has moved it elsewhere meanwhile.
            onVisibleChanged: if (visible && page.Window.activeFocusItem === page) forceActiveFocus()
            anchors.fill: parent
            anchors.topMargin: 16
            bottomMargin: 96
            visible: page.screen.productsStatus === POSPage.Ready
            model: page.screen.products
            columns: page.screen.gridColumns(body.width)
            onTileTapped: (row) => page.screen.addProduct(row)
            // After Enter has handed the keys from the search to the grid,
            // Escape still ends the search.
            Keys.onEscapePressed: (event) => {
                if (page.screen.searchText !== "")
                    searchField.end()
                else
                    event.accepted = false
            }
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
        //: The floating button that opens the cart panel.
        Accessible.name: qsTr("Open navigation menu")
        HintToolTip {
            control: cartButton
            hovered: cartButton.hovered
            text: qsTr("Open navigation menu")
            hint: cartShortcut.nativeText
        }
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
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.bold: true
                color: Colors.light
                //: Accessible name of the cart button's badge; %1 is the number of lines.
                Accessible.name: qsTr("Cart lines %1").arg(text)
            }
        }
    }

    // ---- side panel: completed orders and the group filter ----
    Drawer {
        id: sidePanel
        objectName: "sidePanel"
        // At the side where reading starts, as the button that opens it.
        edge: Qt.application.layoutDirection === Qt.RightToLeft ? Qt.RightEdge : Qt.LeftEdge
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        width: Math.min(page.width * 0.8, 280)
        height: page.height
        focus: true
        onOpened: page.screen.sidePanelOpen = true
        onClosed: {
            page.screen.sidePanelOpen = false
            page.takeFocusBack()
        }

        Shortcut {
            id: completedShortcut
            sequence: "Ctrl+H"
            enabled: page.keysFree && !page.screen.cartPanel.open
            autoRepeat: false
            onActivated: page.screen.openCompleted()
        }

        // Its buttons are made the first time it opens, not with the screen.
        property bool used: false
        onAboutToShow: used = true
        Loader {
            anchors.fill: parent
            focus: true
            active: sidePanel.used
            sourceComponent: Component {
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
                            //: Button that opens the list of completed orders.
                            text: qsTr("Completed")
                            Accessible.name: text
                            onClicked: page.screen.openCompleted()
                            HintToolTip {
                                control: parent
                                hovered: parent.hovered
                                //: Button that opens the list of completed orders.
                                text: qsTr("Completed")
                                hint: completedShortcut.nativeText
                            }
                            FocusRing { shown: parent.activeFocus }
                            contentItem: RowLayout {
                                spacing: 8
                                Item { Layout.fillWidth: true }
                                CheckBadgeIcon { color: Colors.light }
                                Label {
                                    //: Button that opens the list of completed orders.
                                    text: qsTr("Completed")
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
                            text: qsTr("See All Products")
                            Accessible.name: text
                            FocusRing { shown: parent.activeFocus }
                            Material.foreground: Colors.primary
                            onClicked: page.screen.showAllProducts()
                        }

                        BusyIndicator {
                            Layout.alignment: Qt.AlignHCenter
                            visible: page.screen.groupsStatus === POSPage.Loading
                            running: visible
                            Material.accent: Colors.primary
                            Accessible.name: qsTr("Loading groups")
                        }

                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            visible: page.screen.groupsStatus === POSPage.Empty
                            text: qsTr("No Groups")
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
        }
    }

    // ---- cart panel ----
    Drawer {
        id: cartPanel
        objectName: "cartPanel"
        // At the side of the cart button, opposite the side panel.
        edge: Qt.application.layoutDirection === Qt.RightToLeft ? Qt.LeftEdge : Qt.RightEdge
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        width: Math.min(page.width * 0.9, 420)
        height: page.height
        focus: true
        onOpened: page.screen.cartPanel.open = true
        onClosed: {
            page.screen.cartPanel.open = false
            page.takeFocusBack()
        }

        Shortcut {
            id: cartShortcut
            sequence: "Ctrl+B"
            enabled: page.keysFree && !page.screen.sidePanelOpen
            autoRepeat: false
            onActivated: page.screen.cartPanel.open = !page.screen.cartPanel.open
        }
        Shortcut {
            id: placeOrderShortcut
            sequence: "Ctrl+Return"
            enabled: page.keysFree && !page.screen.sidePanelOpen
            autoRepeat: false
            onActivated: page.screen.cartPanel.placeOrder()
        }

        // Made the first time it opens, not with the screen.
        property bool used: false
        onAboutToShow: used = true
        Loader {
            anchors.fill: parent
            focus: true
            active: cartPanel.used
            sourceComponent: Component {
                CartPage {
                    panel: page.screen.cartPanel
                    lines: page.screen.cart
                    placeOrderHint: placeOrderShortcut.nativeText
                }
            }
        }
    }

    // ---- "Remove All Orders" confirmation ----
    Dialog {
        id: confirmation
        objectName: "removeAllConfirmation"
        anchors.centerIn: parent
        modal: true
        title: qsTr("Are You Sure ?")
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        standardButtons: Dialog.Ok | Dialog.Cancel
        closePolicy: Popup.CloseOnEscape
        focus: true
        onAccepted: page.screen.removeAllOrders()
        onRejected: page.screen.cancelRemoveAllOrders()
        // Closed any other way (Escape): the same as Cancel. Deferred, so an
        // OK handled in the same turn is seen first.
        onClosed: Qt.callLater(() => page.screen.cancelRemoveAllOrders())

        Label {
            text: qsTr("All data will be removed permanently.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // A panel, the menu or the dialog closed: the keyboard goes back to
    // where it was on the screen (the grid or the search), unless another
    // screen came on top.
    function takeFocusBack() {
        if (page.screen.onTop)
            page.forceActiveFocus(Qt.OtherFocusReason)
    }

    // Panels and the dialog may have been opened before this view was made.
    Component.onCompleted: {
        if (page.screen.sidePanelOpen) sidePanel.open()
        if (page.screen.cartPanel.open) cartPanel.open()
        if (page.screen.confirmingRemoveAll) confirmation.open()
    }
    Connections {
        target: page.screen
        function onSidePanelOpenChanged() {
            if (page.screen.sidePanelOpen) sidePanel.open(); else sidePanel.close()
        }
        function onConfirmingRemoveAllChanged() {
            if (page.screen.confirmingRemoveAll) confirmation.open(); else confirmation.close()
            if (!page.screen.confirmingRemoveAll) page.takeFocusBack()
        }
        function onMenuOpenChanged() {
            if (!page.screen.menuOpen) page.takeFocusBack()
        }
    }
    Connections {
        target: page.screen.scanner
        function onTyping() { grid.stopChoosing() }
    }
    Connections {
        target: page.screen.cartPanel
        function onOpenChanged() {
            if (page.screen.cartPanel.open) cartPanel.open(); else cartPanel.close()
        }
    }
}

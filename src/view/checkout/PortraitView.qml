import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The payment form. Binds to the C++ form (Portrait) and forwards every
// press and choice to it. The keyboard starts in "Discount:"; Tab goes
// through the buttons, tiles, fields and selectors in the order shown;
// Space or Enter chooses a focused tile. 'payHint' is the shortcut of the
// pay button, shown in its tooltip.
ScrollView {
    id: view
    required property var screen
    required property var form
    property string payHint: ""

    objectName: "paymentForm"
    // The view holds two items (the focus sink and the form), so the
    // scrolled height is not found by itself.
    contentWidth: availableWidth
    contentHeight: content.implicitHeight
    clip: true

    // Takes the focus from the text fields (hides the on-screen keyboard).
    function dropFocus() { focusSink.forceActiveFocus() }

    // Tab from here goes on to the pay button.
    Item {
        id: focusSink
        KeyNavigation.tab: payButton
    }

    ColumnLayout {
        id: content
        width: view.availableWidth
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 16
            SolidButton {
                objectName: "backButton"
                //: Button that returns to the selling screen, keeping the cart.
                text: qsTr("Back")
                fill: Colors.secondary
                // Not while the cart is being placed; an order without an
                // answer stays so, with the cart locked.
                enabled: !view.form.placing
                onClicked: view.screen.goBack()
            }
            SolidButton {
                objectName: "cancelButton"
                //: Button that cancels the payment and returns to the selling screen.
                text: qsTr("cancel")
                fill: Colors.secondary
                enabled: !view.form.locked
                onClicked: view.screen.cancel()
            }
        }

        // The last placement got no answer: the two ways on.
        Pane {
            objectName: "unresolvedPanel"
            visible: view.form.unresolved
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            background: Rectangle { color: Colors.light; radius: 8; border.color: Colors.danger }
            ColumnLayout {
                width: parent.width
                spacing: 12
                Label {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: view.form.unresolvedText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Colors.danger
                    font.bold: true
                    Accessible.name: text
                }
                RowLayout {
                    spacing: 16
                    SolidButton {
                        objectName: "retryButton"
                        text: qsTr("Retry")
                        fill: Colors.success
                        enabled: !view.form.placing
                        onClicked: view.form.retryOrder()
                    }
                    SolidButton {
                        objectName: "queueOrderButton"
                        text: qsTr("Queue Order")
                        fill: Colors.secondary
                        enabled: !view.form.placing
                        onClicked: view.form.queueOrder()
                    }
                }
                SolidButton {
                    objectName: "notPlacedButton"
                    //: For an order without an answer: the cashier knows it was not placed and sells the cart again.
                    text: qsTr("Not placed: sell again")
                    fill: Colors.danger
                    enabled: !view.form.placing
                    onClicked: view.screen.notPlaced()
                }
            }
        }

        SolidButton {
            id: payButton
            objectName: "payButton"
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: view.form.payButtonText
            fill: Colors.success
            onClicked: view.form.validateAndPay()
            HintToolTip {
                control: payButton
                hovered: payButton.hovered
                text: qsTr("Validate And Pay")
                hint: view.payHint
            }
        }

        // Payment Details
        Pane {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            background: Rectangle { color: Colors.light; radius: 8; border.color: Colors.grey }
            ColumnLayout {
                width: parent.width
                spacing: 6
                Label { text: qsTr("Payment Details"); font.bold: true; font.pixelSize: 20; Accessible.name: text }
                //: Label above the amount due; the trailing space is part of the text.
                Label { text: qsTr("Amount To be paid "); Accessible.name: text }
                Label {
                    objectName: "amountDue"
                    text: view.form.amountDueText
                    textFormat: Text.PlainText
                    color: Colors.success
                    font.pixelSize: 32
                    font.bold: true
                    Accessible.name: text
                }
                Repeater {
                    model: [
                        //: Figure labels of the payment details; each ends with a space before the amount.
                        { label: qsTr("Subtotal: "), value: view.form.subtotalText },
                        { label: qsTr("Discount: "), value: view.form.discountLineText },
                        { label: qsTr("Total tax: "), value: view.form.totalTaxText },
                        { label: qsTr("Change remaining: "), value: view.form.changeText }
                    ]
                    delegate: RowLayout {
                        required property var modelData
                        Label { textFormat: Text.PlainText; text: modelData.label; color: Colors.dark; opacity: 0.5; Accessible.name: text }
                        Label { textFormat: Text.PlainText; text: modelData.value; font.bold: true; Accessible.name: modelData.label + text }
                    }
                }
            }
        }

        Label {
            Layout.leftMargin: 16
            text: qsTr("Select payment type")
            font.bold: true
            Accessible.name: text
        }
        GridLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            columns: 4
            // The payment details cannot change while the cart is placed.
            enabled: !view.form.locked
            Repeater {
                //: Payment types: only the shown names change; the order keeps its English words.
                model: [QT_TR_NOOP("Cash"), QT_TR_NOOP("Card"), QT_TR_NOOP("Cash & card"), QT_TR_NOOP("Delivery company")]
                delegate: Rectangle {
                    required property string modelData
                    required property int index
                    readonly property bool current: view.form.paymentType === index + 1
                    objectName: "tile " + modelData
                    Layout.fillWidth: true
                    // A name too long for a narrow tile goes on two lines.
                    implicitHeight: Math.max(64, paymentName.implicitHeight + 16)
                    radius: 8
                    color: current ? Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.2)
                                   : Qt.rgba(1, 1, 1, 0.1)
                    border.color: Colors.primary
                    Label {
                        id: paymentName
                        anchors.centerIn: parent
                        width: parent.width - 8
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: qsTr(parent.modelData)
                        font.bold: true
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr(modelData)
                    Accessible.onPressAction: view.form.choosePaymentType(index + 1)
                    TapHandler { onTapped: view.form.choosePaymentType(parent.index + 1) }
                    activeFocusOnTab: true
                    Keys.onSpacePressed: view.form.choosePaymentType(index + 1)
                    Keys.onReturnPressed: view.form.choosePaymentType(index + 1)
                    Keys.onEnterPressed: view.form.choosePaymentType(index + 1)
                    FocusRing { shown: parent.activeFocus; radius: 10 }
                }
            }
        }

        // Entry panel: order type, entries, and the customer and driver
        // section beside them for delivery orders.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 32
            spacing: 24
            enabled: !view.form.locked

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    Repeater {
                        //: Order types: eat at the restaurant, delivered, or taken away.
                        model: [QT_TR_NOOP("Dine in"), QT_TR_NOOP("Delivery"), QT_TR_NOOP("Take away")]
                        delegate: Rectangle {
                            required property string modelData
                            required property int index
                            readonly property bool current: view.form.orderType === index + 1
                            objectName: "tile " + modelData
                            Layout.fillWidth: true
                            // A name too long for a narrow tile goes on two lines.
                            implicitHeight: Math.max(48, orderName.implicitHeight + 12)
                            radius: 8
                            border.color: Colors.dark
                            color: current ? Colors.dark : Qt.rgba(1, 1, 1, 0.1)
                            Label {
                                id: orderName
                                anchors.centerIn: parent
                                width: parent.width - 8
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: qsTr(parent.modelData)
                                textFormat: Text.PlainText
                                font.bold: true
                                color: parent.current ? Colors.light : Colors.dark
                            }
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTr(modelData)
                            Accessible.onPressAction: view.form.chooseOrderType(index + 1)
                            TapHandler { onTapped: view.form.chooseOrderType(parent.index + 1) }
                            activeFocusOnTab: true
                            Keys.onSpacePressed: view.form.chooseOrderType(index + 1)
                            Keys.onReturnPressed: view.form.chooseOrderType(index + 1)
                            Keys.onEnterPressed: view.form.chooseOrderType(index + 1)
                            FocusRing { shown: parent.activeFocus; radius: 10 }
                        }
                    }
                }

                InputField {
                    Layout.fillWidth: true
                    payment: true
                    label: qsTr("Discount:")
                    fieldFocus: true
                    text: view.form.discountText
                    onTextChanged: view.form.discountText = text
                    onConfirmed: text => view.form.manageTotalData(text)
                }
                CustomDropdown {
                    Layout.fillWidth: true
                    //: Label of the discount kind selector (percentage or amount).
                    label: qsTr("Distype Type")
                    items: view.form.discountKinds
                    selectedIndex: view.form.discountType
                    onChanged: index => view.form.changeDis(index)
                    onTapped: {
                        view.form.manageTotalData(view.form.discountText)
                        view.dropFocus()
                    }
                }
                InputField {
                    visible: view.form.showCash
                    Layout.fillWidth: true
                    payment: true
                    label: qsTr("Cash:")
                    text: view.form.cashText
                    onTextChanged: view.form.cashText = text
                    onConfirmed: text => {
                        view.form.confirmCash(text)
                        view.dropFocus()
                    }
                }
                InputField {
                    visible: view.form.showCardAmount
                    Layout.fillWidth: true
                    payment: true
                    editable: false
                    label: qsTr("Card:")
                    text: view.form.cardAmountText
                }
                InputField {
                    visible: view.form.showCardNumber
                    Layout.fillWidth: true
                    payment: true
                    label: qsTr("Card No.:")
                    text: view.form.cardNumberText
                    onTextChanged: view.form.cardNumberText = text
                    onConfirmed: view.dropFocus()
                }
                Label {
                    visible: view.form.showCardWarning
                    text: qsTr("Please enter card no")
                    color: Colors.danger
                    Accessible.name: text
                }
                CustomDropdown {
                    visible: view.form.showCardType
                    Layout.fillWidth: true
                    label: qsTr("Card Type")
                    items: view.form.cardTypes
                    selectedIndex: view.form.cardType
                    onChanged: index => view.form.changeCard(index)
                    onTapped: view.dropFocus()
                }
                Loader {
                    Layout.fillWidth: true
                    active: view.form.showDeliverySelector
                    visible: active
                    sourceComponent: deliverySelector
                }
            }

            CustomerSection {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                visible: view.form.showCustomerSection
                form: view.form
            }
            Item {
                visible: !view.form.showCustomerSection
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
        }
    }

    Component {
        id: deliverySelector
        Item {
            implicitHeight: selector.visible ? selector.implicitHeight : 48
            BusyIndicator {
                anchors.centerIn: parent
                visible: view.form.companiesState === "loading"
                running: visible
                palette.dark: Colors.secondary
                background: Rectangle { color: Colors.primary; radius: width / 2 }
                Accessible.name: qsTr("Loading")
            }
            Label {
                anchors.centerIn: parent
                visible: view.form.companiesState === "error" || view.form.companiesState === "empty"
                //: Shown when the delivery companies could not be loaded.
                text: view.form.companiesState === "error" ? qsTr("error") : qsTr("No Delivery Company found")
                Accessible.name: text
            }
            DynamicDropdown {
                id: selector
                width: parent.width
                visible: view.form.companiesState === "ready"
                companies: view.form.companies
                selectedId: view.form.deliveryCompanyId
                onChanged: id => view.form.changeDelivery(id)
            }
        }
    }
}

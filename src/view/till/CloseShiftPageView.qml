import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// "Close Shift": the count (cash as a total or by note and coin, card, each
// delivery company), expected, counted and the difference per pay type once
// counted; "Count", "Close Shift" and "Print". Closing asks first when orders
// wait, wants a reason above the variance, and the cashier's password. Once
// closed the screen shows the Z.
Page {
    id: page
    required property CloseShiftPage screen

    header: TillTitleBar {
        screen: page.screen
        title: page.screen.title
        ToolButton {
            objectName: "closedShifts"
            text: qsTr("Closed Shifts")
            Accessible.name: text
            FocusRing { shown: parent.activeFocus }
            onClicked: page.screen.openClosedShifts()
        }
    }

    // The questions' answers and the buttons stay in view under the form.
    footer: Pane {
        visible: page.screen.loaded && !page.screen.noShift
        background: Rectangle { color: Colors.light }
        ColumnLayout {
            anchors.fill: parent
            spacing: 8
            ErrorLine { objectName: "error"; text: page.screen.errorText }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                SolidButton {
                    objectName: "count"
                    visible: !page.screen.closed
                    //: Button: work out the differences of what was counted.
                    text: qsTr("Count")
                    fill: Colors.secondary
                    enabled: !page.screen.busy
                    onClicked: page.screen.count()
                }
                SolidButton {
                    objectName: "closeShift"
                    visible: !page.screen.closed
                    text: qsTr("Close Shift")
                    fill: Colors.danger
                    enabled: !page.screen.busy
                    onClicked: page.screen.closeShift()
                }
                SolidButton {
                    objectName: "print"
                    text: qsTr("Print")
                    fill: Colors.primary
                    enabled: !page.screen.busy
                    onClicked: page.screen.print()
                }
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !page.screen.loaded
        visible: running
        Accessible.name: qsTr("Loading")
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        visible: page.screen.loaded
        contentWidth: availableWidth
        contentHeight: form.implicitHeight + 32
        focus: true

        ColumnLayout {
            id: form
            width: Math.min(scroll.availableWidth - 32, 640)
            x: (scroll.availableWidth - width) / 2
            y: 16
            spacing: 12

            Label {
                objectName: "noShift"
                visible: page.screen.noShift
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTr("No shift is open. The first sale opens one.")
                font.pixelSize: 18
                Accessible.name: text
            }

            // ---- the count ----
            ColumnLayout {
                Layout.fillWidth: true
                visible: !page.screen.closed && !page.screen.noShift
                spacing: 12

                InputField {
                    objectName: "cashField"
                    Layout.fillWidth: true
                    payment: true
                    label: qsTr("Cash counted (AED)")
                    fieldFocus: true
                    text: page.screen.cashText
                    onTextChanged: page.screen.cashText = text
                    onConfirmed: page.screen.count()
                }
                Label {
                    //: Above the fields where the cash is counted note by note and coin by coin.
                    text: qsTr("Or count by note and coin (how many of each):")
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Accessible.name: text
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: Math.max(2, Math.floor(form.width / 150))
                    columnSpacing: 8
                    rowSpacing: 8
                    Repeater {
                        model: page.screen.denominations
                        delegate: ColumnLayout {
                            id: note
                            required property int index
                            required property string label
                            required property string text
                            Layout.fillWidth: true
                            InputField {
                                objectName: "denomination"
                                Layout.fillWidth: true
                                payment: true
                                // Named by the note or coin, e.g. "50.00".
                                label: note.label
                                text: note.text
                                onTextChanged: page.screen.denominations.setText(note.index, text)
                                onConfirmed: page.screen.count()
                            }
                        }
                    }
                }
                InputField {
                    objectName: "cardField"
                    Layout.fillWidth: true
                    payment: true
                    label: qsTr("Card counted (AED)")
                    text: page.screen.cardText
                    onTextChanged: page.screen.cardText = text
                    onConfirmed: page.screen.count()
                }
                Repeater {
                    model: page.screen.companies
                    delegate: ColumnLayout {
                        id: company
                        required property int index
                        required property string label
                        required property string text
                        Layout.fillWidth: true
                        InputField {
                            objectName: "companyField"
                            Layout.fillWidth: true
                            payment: true
                            //: A delivery company's field at the close: what it owes, as counted.
                            label: qsTr("%1 counted (AED)").arg(company.label)
                            text: company.text
                            onTextChanged: page.screen.companies.setText(company.index, text)
                            onConfirmed: page.screen.count()
                        }
                    }
                }
                ReportView {
                    objectName: "countRows"
                    Layout.fillWidth: true
                    Layout.preferredHeight: contentHeight
                    interactive: false
                    model: page.screen.countRows
                }
                InputField {
                    objectName: "reasonField"
                    visible: page.screen.needsReason
                    Layout.fillWidth: true
                    payment: true
                    numeric: false
                    //: Why the counted amount differs from the expected one.
                    label: qsTr("Reason for the difference")
                    text: page.screen.reasonText
                    onTextChanged: page.screen.reasonText = text
                    onConfirmed: page.screen.closeShift()
                }
            }

            // ---- the Z, once closed ----
            ReportView {
                objectName: "zRows"
                visible: page.screen.closed
                Layout.fillWidth: true
                Layout.preferredHeight: contentHeight
                interactive: false
                model: page.screen.zRows
            }
        }
    }

    // ---- orders wait: close anyway? ----
    Dialog {
        id: waitingDialog
        objectName: "waitingDialog"
        anchors.centerIn: parent
        width: Math.min(page.width - 32, 480)
        modal: true
        //: Title of the question asked at the close while orders have not reached the backend.
        title: qsTr("Orders are waiting")
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        standardButtons: Dialog.Ok | Dialog.Cancel
        closePolicy: Popup.CloseOnEscape
        focus: true
        onAccepted: page.screen.confirmWaiting()
        onRejected: page.screen.cancelWaiting()
        onClosed: Qt.callLater(() => page.screen.cancelWaiting())
        ColumnLayout {
            width: parent.width
            Label {
                Layout.fillWidth: true
                text: page.screen.waitingText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("Close the shift anyway?")
                wrapMode: Text.Wrap
                font.bold: true
                Accessible.name: text
            }
        }
    }

    // ---- the cashier's password ----
    Dialog {
        id: passwordDialog
        objectName: "passwordDialog"
        anchors.centerIn: parent
        width: Math.min(page.width - 32, 420)
        modal: true
        title: qsTr("Close Shift")
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        standardButtons: Dialog.Ok | Dialog.Cancel
        closePolicy: Popup.CloseOnEscape
        focus: true
        onAccepted: page.screen.confirmPassword()
        onRejected: page.screen.cancelPassword()
        onClosed: Qt.callLater(() => { if (!page.screen.busy) page.screen.cancelPassword() })
        ColumnLayout {
            width: parent.width
            InputField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                payment: true
                numeric: false
                obscure: true
                //: The field of the cashier's password that closes the shift.
                label: qsTr("Your password")
                fieldFocus: true
                text: page.screen.passwordText
                onTextChanged: page.screen.passwordText = text
                onConfirmed: passwordDialog.accept()
            }
            ErrorLine { objectName: "passwordError"; text: page.screen.passwordError }
        }
    }

    Component.onCompleted: {
        if (page.screen.askingWaiting) waitingDialog.open()
        if (page.screen.askingPassword) passwordDialog.open()
    }
    Connections {
        target: page.screen
        function onChanged() {
            if (page.screen.askingWaiting && !waitingDialog.opened) waitingDialog.open()
            if (!page.screen.askingWaiting && waitingDialog.opened) waitingDialog.close()
            if (page.screen.askingPassword && !passwordDialog.opened) passwordDialog.open()
            if (!page.screen.askingPassword && passwordDialog.opened) passwordDialog.close()
        }
    }
}

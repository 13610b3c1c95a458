import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// "Cash In" / "Cash Out": the amount and the reason; Enter moves from the
// amount to the reason, and in the reason records it, as the button does.
Page {
    id: page
    required property CashMovePage screen

    header: TillTitleBar { screen: page.screen; title: page.screen.title }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        focus: true
        ColumnLayout {
            width: Math.min(scroll.availableWidth - 32, 560)
            x: (scroll.availableWidth - width) / 2
            spacing: 16
            InputField {
                objectName: "amountField"
                Layout.topMargin: 16
                Layout.fillWidth: true
                label: qsTr("Amount (AED)")
                numeric: true
                fieldFocus: true
                text: page.screen.amountText
                onTextChanged: page.screen.amountText = text
                onConfirmed: reasonField.field.forceActiveFocus(Qt.TabFocusReason)
            }
            InputField {
                id: reasonField
                objectName: "reasonField"
                Layout.fillWidth: true
                label: qsTr("Reason")
                text: page.screen.reasonText
                onTextChanged: page.screen.reasonText = text
                onConfirmed: page.screen.confirm()
            }
            ErrorLine { objectName: "error"; text: page.screen.errorText }
            SolidButton {
                objectName: "confirm"
                text: page.screen.title
                enabled: !page.screen.busy
                onClicked: page.screen.confirm()
            }
        }
    }
}

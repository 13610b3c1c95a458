import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// "Open Shift": the counted float; Enter in the field or the button opens
// the shift.
Page {
    id: page
    required property OpenShiftPage screen

    header: TillTitleBar { screen: page.screen; title: qsTr("Open Shift") }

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
                objectName: "floatField"
                Layout.topMargin: 16
                Layout.fillWidth: true
                //: The cash counted into the drawer when the shift opens.
                label: qsTr("Opening float (AED)")
                numeric: true
                fieldFocus: true
                text: page.screen.floatText
                onTextChanged: page.screen.floatText = text
                onConfirmed: page.screen.openShift()
            }
            ErrorLine { objectName: "error"; text: page.screen.errorText }
            SolidButton {
                objectName: "openShift"
                text: qsTr("Open Shift")
                enabled: !page.screen.busy
                onClicked: page.screen.openShift()
            }
        }
    }
}

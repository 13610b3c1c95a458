import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The customer form. The keyboard starts in "Mobile No."; Enter in a field
// moves on to the next one, and in "Land Mark" adds, as "Add" does.
Page {
    id: page
    required property var screen

    header: ToolBar {
        background: Rectangle { color: Colors.primary }
        RowLayout {
            anchors.fill: parent
            BackArrow { id: backArrow; screen: page.screen }
            Label {
                horizontalAlignment: Text.AlignLeft // at the reading start in both directions
                Layout.fillWidth: true
                Layout.leftMargin: backArrow.visible ? 0 : 16
                text: qsTr("Create Customer")
                color: Colors.light
                font.pixelSize: 20
                Accessible.name: text
            }
            AppMenuButton { menu: page.screen.menu }
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        focus: true
        ColumnLayout {
            width: scroll.availableWidth - 32
            x: 16
            spacing: 16
            Label {
                Layout.topMargin: 16
                text: qsTr("Create Customer")
                font.bold: true
                font.pixelSize: 32
                Accessible.name: text
            }
            InputField {
                Layout.fillWidth: true
                label: qsTr("Mobile No.")
                numeric: true
                fieldFocus: true
                onConfirmed: nameField.field.forceActiveFocus(Qt.TabFocusReason)
                text: page.screen.mobileNo
                onTextChanged: page.screen.mobileNo = text
            }
            InputField {
                id: nameField
                Layout.fillWidth: true
                label: qsTr("Customer Name")
                onConfirmed: addressField.field.forceActiveFocus(Qt.TabFocusReason)
                text: page.screen.name
                onTextChanged: page.screen.name = text
            }
            InputField {
                id: addressField
                Layout.fillWidth: true
                label: qsTr("Address")
                onConfirmed: landmarkField.field.forceActiveFocus(Qt.TabFocusReason)
                text: page.screen.address
                onTextChanged: page.screen.address = text
            }
            InputField {
                id: landmarkField
                Layout.fillWidth: true
                //: A landmark near the customer's address that helps the driver.
                label: qsTr("Land Mark")
                onConfirmed: page.screen.add()
                text: page.screen.landmark
                onTextChanged: page.screen.landmark = text
            }
            SolidButton {
                Layout.bottomMargin: 16
                //: Button that adds the customer (a verb).
                text: qsTr("Add")
                fill: Colors.primary
                onClicked: page.screen.add()
            }
        }
    }
}

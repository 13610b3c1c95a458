import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The driver form.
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
                text: qsTr("Create Driver")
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
                text: qsTr("Create Driver")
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
                label: qsTr("Driver Name")
                onConfirmed: page.screen.add()
                text: page.screen.name
                onTextChanged: page.screen.name = text
            }
            Label {
                text: qsTr("Delivery Company")
                font.bold: true
                font.pixelSize: 24
                Accessible.name: text
            }
            Label {
                visible: page.screen.companiesState !== "ready"
                text: page.screen.companiesState === "empty" ? qsTr("No Company found") : qsTr("Please Wait")
                Accessible.name: text
            }
            DropDown {
                visible: page.screen.companiesState === "ready"
                Layout.fillWidth: true
                name: qsTr("Delivery Company")
                items: page.screen.companyItems
                selectedValue: page.screen.companyId
                onChanged: value => page.screen.chooseCompany(value)
            }
            SolidButton {
                Layout.bottomMargin: 16
                //: Button that adds the driver (a verb).
                text: qsTr("Add")
                fill: Colors.primary
                onClicked: page.screen.add()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The company-code screen: image, "Company Code", "Verify", footer. The
// keyboard starts in the field; Enter there verifies, as "Verify" does.
Page {
    id: page
    required property var screen

    background: Rectangle { color: Colors.light }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        focus: true

        // The spacers centre the content while the window is tall enough;
        // a smaller window scrolls.
        ColumnLayout {
            width: scroll.availableWidth
            height: scroll.availableHeight
            spacing: 24

            Item { Layout.fillHeight: true }

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                Layout.maximumWidth: 420
                Layout.preferredWidth: 420
                Layout.preferredHeight: 240
                source: "qrc:/Tarvik/assets/images/1.jpg"
                fillMode: Image.PreserveAspectFit
                Accessible.role: Accessible.Graphic
                //: Accessible name of the logo: the product's name, usually kept as written.
                Accessible.name: qsTr("Tarvik")
            }

            InputField {
                id: codeField
                objectName: "companyCode"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                label: qsTr("Company Code")
                fieldFocus: true
                text: page.screen.companyCode
                onTextChanged: page.screen.companyCode = text
                onConfirmed: page.screen.validateKey()
            }

            SolidButton {
                objectName: "verify"
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                text: qsTr("Verify")
                fill: Colors.success
                onClicked: page.screen.validateKey()
            }

            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 24
                //: Footer; "morvane" is a company name, kept as written.
                text: qsTr("Powered by morvane")
                font.pixelSize: 20
                font.bold: true
                Accessible.name: text
            }

            Item { Layout.fillHeight: true }
        }
    }
}

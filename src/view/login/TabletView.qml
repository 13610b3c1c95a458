import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// The login form: image, "Username", "Password", show/hide, "Login" or the
// spinner, footer. The keyboard starts in "Username"; Enter there moves on
// to "Password", and Enter in "Password" logs in, as "Login" does.
Item {
    id: view
    required property Tablet form

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        focus: true

        // The spacers centre the content while the window is tall enough.
        ColumnLayout {
            width: scroll.availableWidth
            height: scroll.availableHeight
            spacing: 20

            Item { Layout.fillHeight: true }

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                Layout.preferredWidth: 420
                Layout.preferredHeight: 240
                source: "qrc:/Tarvik/assets/images/1.jpg"
                fillMode: Image.PreserveAspectFit
                Accessible.role: Accessible.Graphic
                //: Accessible name of the logo: the product's name, usually kept as written.
                Accessible.name: qsTr("Tarvik")
            }

            InputField {
                objectName: "username"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                label: qsTr("Username")
                fieldFocus: true
                text: view.form.username
                onTextChanged: view.form.username = text
                onConfirmed: passwordField.field.forceActiveFocus(Qt.TabFocusReason)
            }

            InputField {
                id: passwordField
                objectName: "password"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                label: qsTr("Password")
                obscure: view.form.hide
                text: view.form.password
                onTextChanged: view.form.password = text
                onConfirmed: view.form.login()
            }

            Button {
                objectName: "showPassword"
                Layout.alignment: Qt.AlignRight
                Layout.rightMargin: 24
                flat: true
                text: view.form.hide ? qsTr("Show Password") : qsTr("Hide Password")
                Accessible.name: text
                FocusRing { shown: parent.activeFocus }
                onClicked: view.form.toggleHide()
            }

            SolidButton {
                objectName: "login"
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                visible: view.form.idle
                text: qsTr("Login")
                fill: Colors.success
                onClicked: view.form.login()
            }

            BusyIndicator {
                objectName: "loggingIn"
                Layout.alignment: Qt.AlignHCenter
                Material.accent: Colors.secondary
                visible: !view.form.idle
                running: visible
                Accessible.name: qsTr("Logging in")
            }

            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 24
                //: Footer; "Ostrelund" is a company name, kept as written.
                text: qsTr("Powered by Ostrelund")
                font.pixelSize: 20
                font.bold: true
                Accessible.name: text
            }

            Item { Layout.fillHeight: true }
        }
    }
}

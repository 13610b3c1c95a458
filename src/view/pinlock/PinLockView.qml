import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The PIN lock: a card on a decorative background with the greeting,
// "Logout", the instruction, the hidden password field, the message and
// "Login". While the on-screen keyboard is up, a second layer above it shows
// a field bound to the same text. The keyboard starts in the password
// field; Enter there unlocks, as "Login" does.
Page {
    id: page
    required property var screen
    readonly property bool keyboardShown: Qt.inputMethod.visible

    background: Rectangle {
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0.0; color: Colors.primary }
            GradientStop { position: 1.0; color: Colors.secondary }
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        focus: true

        ColumnLayout {
            width: scroll.availableWidth
            height: scroll.availableHeight

            Item { Layout.fillHeight: true }

            Pane {
                id: card
                focus: true
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: page.screen.cardWidth(page.width)
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                padding: 32
                background: Rectangle {
                    radius: 32
                    color: Colors.light
                }

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            horizontalAlignment: Text.AlignLeft
                            objectName: "greeting"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 2
                            text: page.screen.greeting
                            textFormat: Text.PlainText
                            font.pixelSize: 32
                            font.bold: true
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            Accessible.name: text
                        }
                        Button {
                            objectName: "logout"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            flat: true
                            text: qsTr("Logout")
                            Accessible.name: text
                            FocusRing { shown: parent.activeFocus }
                            onClicked: page.screen.logout()
                        }
                    }

                    Label {
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        text: qsTr("Welcome Back Please Enter Your Last Password")
                        font.pixelSize: page.screen.instructionFontSize(page.width, page.height)
                        wrapMode: Text.Wrap
                        Accessible.name: text
                    }

                    InputField {
                        objectName: "pinPassword"
                        Layout.fillWidth: true
                        obscure: true
                        placeholder: qsTr("Password")
                        fieldFocus: true
                        text: page.screen.entered
                        onTextChanged: page.screen.entered = text
                        onConfirmed: page.screen.login()
                    }

                    Label {
                        objectName: "invalid"
                        visible: page.screen.invalid
                        text: qsTr("Please Enter Valid Password")
                        color: Colors.danger
                        Accessible.name: text
                    }

                    Label {
                        horizontalAlignment: Text.AlignLeft
                        objectName: "wait"
                        Layout.fillWidth: true
                        visible: page.screen.waiting
                        text: page.screen.waitText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Colors.danger
                        Accessible.name: text
                    }

                    SolidButton {
                        objectName: "unlock"
                        text: qsTr("Login")
                        fill: Colors.primary
                        enabled: !page.screen.waiting
                        onClicked: page.screen.login()
                    }
                }
            }

            Item { Layout.fillHeight: true }
        }
    }

    // The second layer, just above the on-screen keyboard.
    Pane {
        objectName: "keyboardLayer"
        visible: page.keyboardShown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Qt.inputMethod.keyboardRectangle.height
        padding: 12
        background: Rectangle {
            color: Colors.light
            radius: 8
        }

        TextField {
            objectName: "keyboardLayerPassword"
            anchors.fill: parent
            placeholderText: qsTr("Password")
            echoMode: TextInput.Password
            passwordCharacter: "•"
            inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
            text: page.screen.entered
            onTextChanged: page.screen.entered = text
            Accessible.role: Accessible.EditableText
            Accessible.passwordEdit: true
            Accessible.name: placeholderText
            PasswordAccess { label: qsTr("Password") }
        }
    }
}

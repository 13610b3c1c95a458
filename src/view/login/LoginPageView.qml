import QtQuick
import QtQuick.Controls

// Login screen (being built).
Page {
    required property var screen
    Label {
        anchors.centerIn: parent
        text: "Login"
        Accessible.name: text
    }
}

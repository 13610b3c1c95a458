import QtQuick
import QtQuick.Controls

// Company code screen (being built).
Page {
    required property var screen
    Label {
        anchors.centerIn: parent
        text: "Company code"
        Accessible.name: text
    }
}

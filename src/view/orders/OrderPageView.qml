import QtQuick
import QtQuick.Controls

// All Orders screen (being built).
Page {
    required property var screen
    Label {
        anchors.centerIn: parent
        text: "All Orders"
        Accessible.name: text
    }
}

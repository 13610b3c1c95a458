import QtQuick
import QtQuick.Controls

// Outlets screen (being built).
Page {
    required property var screen
    Label {
        anchors.centerIn: parent
        text: "Outlets"
        Accessible.name: text
    }
}

import QtQuick
import QtQuick.Controls

// Selling screen (being built).
Page {
    required property var screen
    Label {
        anchors.centerIn: parent
        text: "Selling"
        Accessible.name: text
    }
}

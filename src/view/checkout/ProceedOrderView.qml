import QtQuick
import QtQuick.Controls

// Payment screen (being built).
Page {
    required property var screen
    Label {
        anchors.centerIn: parent
        text: "Payment"
        Accessible.name: text
    }
}

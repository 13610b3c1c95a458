import QtQuick
import Tarvik

// The mark of the focused control while the cashier works with the
// keyboard: a dark outline with a white line inside it, seen on light and
// on coloured ground. Put it inside the control, 'shown' bound to the
// control's focus.
Rectangle {
    property bool shown: false

    anchors.fill: parent
    anchors.margins: -3
    z: 100
    visible: shown && FocusVisible.on
    color: "transparent"
    radius: 6
    border.width: 2
    border.color: Colors.dark

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: Math.max(0, parent.radius - 2)
        color: "transparent"
        border.width: 2
        border.color: Colors.light
    }
}

import QtQuick
import QtQuick.Window

// The floor of tap_to_frame: a bare window that answers a tap, a scan (the
// code typed, then Enter) and a keystroke by changing a text.
Window {
    id: floor
    width: 1280
    height: 800
    visible: true
    color: "white"
    property int taps: 0
    property int scans: 0

    Text {
        objectName: "answer"
        x: 16
        y: 16
        text: "taps " + floor.taps + ", scans " + floor.scans
        font.pixelSize: 16
    }
    TapHandler {
        onTapped: floor.taps++
    }
    Item {
        objectName: "keys"
        focus: true
        Keys.onReturnPressed: floor.scans++
    }
    TextInput {
        objectName: "typed"
        x: 16
        y: 48
        width: 320
        font.pixelSize: 16
    }
}

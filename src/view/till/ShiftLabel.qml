import QtQuick
import QtQuick.Controls
import Tarvik

// The open shift in the selling screen's title bar: "Shift 3 since 09:02,
// cashier1", or "No shift open"; cut short where the bar is narrow, whole
// in its tooltip and accessible name.
Label {
    id: label
    required property TillMenu till
    objectName: "shiftState"
    text: label.till.shiftText
    textFormat: Text.PlainText
    font.pixelSize: 12
    color: Colors.light
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    HoverHandler { id: hover }
    ToolTip.visible: label.truncated && hover.hovered
    ToolTip.text: text
}

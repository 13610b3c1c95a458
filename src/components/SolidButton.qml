import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// A raised button across the full available width, filled with 'fill'.
// Space or Enter presses it while it has the focus.
Button {
    id: button
    property color fill: Colors.primary
    property color textColor: Colors.light
    property int fontSize: 16

    Layout.fillWidth: true
    implicitHeight: 52
    highlighted: true
    font.pixelSize: fontSize
    font.bold: true

    Accessible.name: text

    // Enter presses a focused button, as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    FocusRing { shown: button.activeFocus }

    contentItem: Label {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 6
        color: button.down ? Qt.darker(button.fill, 1.2) : button.fill
        opacity: button.enabled ? 1 : 0.5
    }
}

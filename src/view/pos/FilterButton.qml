import QtQuick
import QtQuick.Controls
import Tarvik

// One product-group button of the side panel: filled when its group is the
// selected one, outlined otherwise. A tap chooses its value.
Button {
    id: button
    required property string label
    required property bool selected
    required property int value
    signal chosen(int value)

    implicitWidth: 152
    text: label
    font.bold: true
    flat: true
    Accessible.name: label
    onClicked: button.chosen(button.value)

    contentItem: Label {
        text: button.label
        textFormat: Text.PlainText
        font: button.font
        color: button.selected ? Colors.light : Colors.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    FocusRing { shown: button.activeFocus }

    background: Rectangle {
        implicitHeight: 40
        radius: 4
        color: button.selected ? Colors.primary : "transparent"
        border.width: button.selected ? 0 : 1
        border.color: Colors.primary
        opacity: button.down ? 0.8 : 1
    }
}

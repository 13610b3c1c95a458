import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// A tooltip with the control's own text and, beside it, the keyboard
// shortcut that does the same ('hint', e.g. "Ctrl+B"). Shown while the
// pointer rests on the control and while the control has the keyboard
// focus, so a cashier working by keyboard learns the shortcut too.
ToolTip {
    id: tip
    required property Item control
    property string hint: ""
    property bool hovered: false

    visible: tip.hovered || (tip.control.activeFocus && FocusVisible.on)
    font.capitalization: Font.MixedCase

    contentItem: RowLayout {
        spacing: 12
        Label {
            text: tip.text
            textFormat: Text.PlainText
            color: Colors.light
            Accessible.ignored: true
        }
        Label {
            visible: tip.hint !== ""
            text: tip.hint
            textFormat: Text.PlainText
            color: Colors.light
            opacity: 0.7
            Accessible.ignored: true
        }
    }
}

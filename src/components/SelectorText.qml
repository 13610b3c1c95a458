import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The text a selector shows for its choice: plain text (names come from the
// backend), starting where lines start, at the right in a right-to-left
// language (the style's own field follows the direction of the text).
Label {
    required property ComboBox control

    leftPadding: control.mirrored ? 0 : 12
    rightPadding: control.mirrored ? 12 : 0
    text: control.displayText
    textFormat: Text.PlainText
    font: control.font
    color: control.enabled ? control.Material.foreground : control.Material.hintTextColor
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
}

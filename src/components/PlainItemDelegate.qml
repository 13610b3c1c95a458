import QtQuick
import QtQuick.Controls

// A list entry whose text is drawn as it is, never as markup: the style's
// own entry lets Qt guess rich text, and the names it shows come from the
// backend.
ItemDelegate {
    id: entry
    contentItem: Label {
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        color: entry.palette.text
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft // where lines start, in both directions
        verticalAlignment: Text.AlignVCenter
    }
}

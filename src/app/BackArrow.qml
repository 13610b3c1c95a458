import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik

// The back arrow at the leading end of a title bar. It runs the screen's
// back action and is shown while a screen lies below this one.
ToolButton {
    id: arrow
    required property Screen screen

    objectName: "backArrow"
    visible: arrow.screen.canGoBack
    // Back points to where reading starts: left, or right in a right-to-left language.
    text: arrow.mirrored ? "\u2192" : "\u2190"
    font.pixelSize: 22
    Material.foreground: Colors.light
    //: Accessible name of the arrow that returns to the previous screen.
    Accessible.name: qsTr("Back")
    onClicked: arrow.screen.goBack()
    FocusRing { shown: arrow.activeFocus }
}

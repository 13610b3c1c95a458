import QtQuick
import Tarvik

// A flat, opaque background for drawers, dialogs, menus and drop-down lists.
// The style's own backgrounds draw their shadow through a shader effect,
// which the software renderer (terminals without OpenGL) cannot run: there
// the whole background vanishes and the screen behind shows through. A
// plain rectangle with a thin border looks right on every renderer.
Rectangle {
    color: Colors.light
    border.width: 1
    border.color: Colors.grey
    radius: 2
}

import QtQuick
import QtQuick.Controls
import Tarvik

// A round floating action button filled with 'fill'. Drawn with a plain
// circle instead of the style's shadowed background, which the software
// renderer cannot show.
RoundButton {
    id: control
    property color fill: Colors.primary

    FocusRing { shown: control.activeFocus; radius: width / 2 }

    background: Rectangle {
        radius: width / 2
        color: control.down ? Qt.darker(control.fill, 1.2) : control.fill
    }
}

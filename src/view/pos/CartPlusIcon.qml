import QtQuick
import QtQuick.Shapes

// A shopping cart with a plus sign, drawn in 'color'.
Shape {
    id: icon
    property color color: "white"
    implicitWidth: 28
    implicitHeight: 28

    ShapePath {
        strokeColor: icon.color
        strokeWidth: 2.2
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        scale: Qt.size(icon.width / 28, icon.height / 28)
        startX: 2; startY: 4
        PathLine { x: 6; y: 4 }
        PathLine { x: 9; y: 18 }
        PathLine { x: 23; y: 18 }
        PathLine { x: 26; y: 8 }
        PathLine { x: 7; y: 8 }
        PathMove { x: 16; y: 10 }
        PathLine { x: 16; y: 16 }
        PathMove { x: 13; y: 13 }
        PathLine { x: 19; y: 13 }
    }
    ShapePath {
        strokeColor: icon.color
        strokeWidth: 2.2
        fillColor: icon.color
        scale: Qt.size(icon.width / 28, icon.height / 28)
        PathAngleArc { centerX: 10; centerY: 23; radiusX: 1.6; radiusY: 1.6; sweepAngle: 360 }
        PathMove { x: 23.6; y: 23 }
        PathAngleArc { centerX: 22; centerY: 23; radiusX: 1.6; radiusY: 1.6; sweepAngle: 360 }
    }
}

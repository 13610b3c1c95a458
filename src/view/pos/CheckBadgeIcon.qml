import QtQuick
import QtQuick.Shapes

// A round badge with a check mark, drawn in 'color'.
Shape {
    id: icon
    property color color: "white"
    implicitWidth: 22
    implicitHeight: 22

    ShapePath {
        strokeColor: icon.color
        strokeWidth: 2
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        scale: Qt.size(icon.width / 22, icon.height / 22)
        PathAngleArc { centerX: 11; centerY: 11; radiusX: 9; radiusY: 9; sweepAngle: 360 }
        PathMove { x: 6.5; y: 11.5 }
        PathLine { x: 9.5; y: 14.5 }
        PathLine { x: 15.5; y: 8 }
    }
}

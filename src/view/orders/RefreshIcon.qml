import QtQuick
import QtQuick.Shapes

// A circular arrow (the refresh symbol), drawn in 'color'.
Shape {
    id: icon
    property color color: "white"
    width: 24
    height: 24

    ShapePath {
        strokeColor: icon.color
        strokeWidth: 2.5
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc { centerX: 12; centerY: 12; radiusX: 7.5; radiusY: 7.5; startAngle: -60; sweepAngle: 300 }
    }
    ShapePath {
        strokeColor: "transparent"
        fillColor: icon.color
        startX: 14; startY: 1.5
        PathLine { x: 20.5; y: 5.5 }
        PathLine { x: 14.5; y: 9.5 }
        PathLine { x: 14; y: 1.5 }
    }
}

import QtQuick
import QtQuick.Shapes

// An eye (the "view" symbol), drawn in 'color'.
Shape {
    id: icon
    property color color: "white"
    width: 24
    height: 24

    ShapePath {
        strokeColor: icon.color
        strokeWidth: 2
        fillColor: "transparent"
        PathSvg { path: "M 2 12 Q 12 1 22 12 Q 12 23 2 12 Z" }
    }
    ShapePath {
        strokeColor: "transparent"
        fillColor: icon.color
        PathAngleArc { centerX: 12; centerY: 12; radiusX: 3.5; radiusY: 3.5; startAngle: 0; sweepAngle: 360 }
    }
}

import QtQuick
import QtQuick.Shapes

// A printer (the "print" symbol), drawn in 'color'.
Shape {
    id: icon
    property color color: "white"
    width: 24
    height: 24

    ShapePath {
        strokeColor: icon.color
        strokeWidth: 2
        fillColor: "transparent"
        joinStyle: ShapePath.RoundJoin
        PathSvg { path: "M 7 9 L 7 3 L 17 3 L 17 9 M 7 17 L 3 17 L 3 9 L 21 9 L 21 17 L 17 17 M 7 14 L 17 14 L 17 21 L 7 21 Z" }
    }
}

import QtQuick

// The floor of open_to_frame: a bare grid of the same tiles as the selling
// screen's (picture, name, price; four columns, square, at the same place in
// the window) over a model held in memory.
Item {
    id: floor
    required property var products

    GridView {
        objectName: "productGrid"
        anchors.fill: parent
        anchors.topMargin: 72
        cellWidth: Math.floor(width / 4)
        cellHeight: cellWidth
        clip: true
        model: floor.products

        delegate: Item {
            required property string name
            required property string priceText
            required property string imageUrl
            width: GridView.view.cellWidth
            height: GridView.view.cellHeight

            Rectangle {
                anchors.fill: parent
                anchors.margins: 16
                color: "#eeeeee"
                radius: 4
                clip: true

                Image {
                    anchors.fill: parent
                    source: imageUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: width
                    sourceSize.height: height
                }
                Text {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 6
                    text: name
                    font.pixelSize: 16
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                Text {
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    text: priceText
                    font.pixelSize: 16
                    font.bold: true
                    color: "white"
                }
            }
        }
    }
}

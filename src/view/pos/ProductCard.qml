import QtQuick
import QtQuick.Controls
import Tarvik

// One product tile: the product's picture filling the tile, its name in a
// strip at the bottom and its price at the top right. The picture loads
// lazily from the network through the disk cache.
AbstractButton {
    id: card
    required property string name
    required property string priceText
    required property string imageUrl

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.description: priceText

    background: Rectangle {
        color: Colors.grey
        radius: 4
        border.color: card.down ? Colors.primary : "transparent"
    }

    contentItem: Item {
        clip: true

        Image {
            anchors.fill: parent
            source: card.imageUrl
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            sourceSize.width: width
            sourceSize.height: height
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: nameLabel.implicitHeight + 12
            color: Colors.light

            Label {
                id: nameLabel
                anchors.fill: parent
                anchors.margins: 6
                text: card.name
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                color: Colors.dark
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }

        Rectangle {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: priceLabel.implicitWidth + 12
            height: priceLabel.implicitHeight + 6
            radius: 4
            color: Colors.primary

            Label {
                id: priceLabel
                objectName: "price"
                anchors.centerIn: parent
                text: card.priceText
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                color: Colors.light
            }
        }
    }
}

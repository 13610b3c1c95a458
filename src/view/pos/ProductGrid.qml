import QtQuick
import QtQuick.Controls
import Tarvik

// The product tiles, 'columns' per row, square, 32 apart. Delegates are
// recycled while scrolling, so a catalogue of any size scrolls smoothly.
GridView {
    id: grid
    required property int columns
    // A tap on the tile of the product at 'row' of the model.
    signal tileTapped(int row)

    readonly property int gap: 32

    cellWidth: Math.floor(width / Math.max(1, columns))
    cellHeight: cellWidth
    reuseItems: true
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: cell
        required property int index
        required property string name
        required property string priceText
        required property string imageUrl

        width: grid.cellWidth
        height: grid.cellHeight

        ProductCard {
            objectName: "productTile"
            anchors.fill: parent
            anchors.margins: grid.gap / 2
            name: cell.name
            priceText: cell.priceText
            imageUrl: cell.imageUrl
            onClicked: grid.tileTapped(cell.index)
        }
    }
}

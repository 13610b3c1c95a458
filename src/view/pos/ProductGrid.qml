import QtQuick
import QtQuick.Controls
import Tarvik

// The product tiles, 'columns' per row, square, 32 apart. Delegates are
// recycled while scrolling, so a catalogue of any size scrolls smoothly.
// With the keyboard the grid itself holds the focus: the arrow keys move
// the current tile and Space taps it. Enter does nothing here: on the
// selling screen it ends a barcode scan, and a scan too slow to be read as
// one must not add whichever product happens to be current.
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
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: "Products"
    Keys.onSpacePressed: if (grid.currentIndex >= 0) grid.tileTapped(grid.currentIndex)
    // A new list (a search, a group) starts at its first tile.
    onCountChanged: if (grid.currentIndex < 0 && grid.count > 0) grid.currentIndex = 0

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
            focusPolicy: Qt.NoFocus
            onClicked: {
                grid.currentIndex = cell.index
                grid.forceActiveFocus(Qt.MouseFocusReason)
                grid.tileTapped(cell.index)
            }
            FocusRing { shown: grid.activeFocus && cell.GridView.isCurrentItem }
        }
    }
}

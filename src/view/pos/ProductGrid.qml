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
    Accessible.name: qsTr("Products")
    // Space taps the current tile only while the cashier is choosing one:
    // after an arrow key, or when the search hands the keyboard over
    // (chooseFromKeys). Any other character typed first ends that (the
    // selling screen calls stopChoosing when its scanner sees one), so keys
    // meant for a text field, or a scan too slow to be read as one (codes
    // may hold blanks), never add a product.
    property bool choosing: false
    function chooseFromKeys() {
        grid.forceActiveFocus(Qt.OtherFocusReason)
        grid.choosing = true
    }
    function stopChoosing() { grid.choosing = false }
    onActiveFocusChanged: if (!activeFocus) grid.choosing = false
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space) {
            if (grid.choosing && grid.currentIndex >= 0)
                grid.tileTapped(grid.currentIndex)
            event.accepted = true
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right
                   || event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            grid.choosing = true
        } else if (event.text !== "") {
            grid.choosing = false
        }
    }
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

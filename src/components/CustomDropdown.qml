import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// A labelled selector over a list of texts. An item's value is the position
// of its text (the first position for a repeated text). It shows the item
// whose value equals 'selectedIndex', emits 'changed(index)' on a choice and
// 'tapped()' when the label or the frame around the selector is tapped.
ColumnLayout {
    id: root
    property string label: ""
    property var items: []
    property int selectedIndex: 0

    signal changed(int index)
    signal tapped()

    spacing: 4

    Label {
        text: root.label
        font.bold: true
        font.pixelSize: 16
        Accessible.ignored: true
        TapHandler { onTapped: root.tapped() }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 64 + 16
        radius: 8
        border.width: 1
        border.color: Colors.primary

        TapHandler { onTapped: root.tapped() }

        ComboBox {
            id: combo
            anchors.fill: parent
            anchors.margins: 8
            model: root.items
            currentIndex: DropdownLogic.rowForIndex(root.items, root.selectedIndex)
            onActivated: index => root.changed(DropdownLogic.itemValue(root.items, index))
            Accessible.name: root.label
            popup.background: PanelBackground {}
            contentItem: SelectorText { control: combo }
            delegate: PlainItemDelegate {
                required property int index
                required property var modelData
                width: combo.width
                height: 64
                text: modelData
                highlighted: combo.highlightedIndex === index
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Tarvik

// A selector without underline on a grey background. 'items' is a list of
// { value: int, label: string }; it shows the item whose value equals
// 'selectedValue' and emits 'changed(value)' when the user chooses one.
ComboBox {
    id: combo
    property var items: []
    property int selectedValue: 0
    property string name: ""

    signal changed(int value)

    model: items
    textRole: "label"
    valueRole: "value"
    currentIndex: DropdownLogic.rowForValue(items.map(item => item.value), selectedValue)
    onActivated: index => combo.changed(items[index].value)

    Accessible.name: name !== "" ? name : displayText
    popup.background: PanelBackground {}
    contentItem: SelectorText { control: combo }

    background: Rectangle {
        implicitHeight: 48
        color: Colors.grey
        radius: 4
    }
}
